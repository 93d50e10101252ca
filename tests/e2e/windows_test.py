#!/usr/bin/python3
"""Drives the real R3817 windows through the accessibility tree, as a user
would: presses buttons by their captions, types into the prompts, answers the
questions, and checks the files on disk.

Run by run-e2e inside a virtual display and a session bus with the
accessibility bus up; arguments: the R3817 program and the sample folder.
"""

import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 30
CONVERSION_SECONDS = 120
POLL_SECONDS = 0.1
SCREEN_WIDTH = 1280  # the virtual display run-e2e starts

MAIN_TITLE = "R3817 TIF PDF Tavrin"
RENAME_TITLE = "ファイル名の変更"
OVERWRITE_QUESTION = "同じファイルが存在します．上書きしますか"
DELETE_QUESTION = "削除します"
SETTINGS_TITLE = "設定:"
# The cases of behaviour take Qt's own buttons in either language;
# standard_dialogs_in_japanese checks the language.
YES = ("はい", "Yes")
NO = ("いいえ", "No")
INPUT_MODES = ("ank", "ANK", "漢")
OK = ("OK",)
ACCEPT_FILE = ("開く", "Open", "保存", "Save")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- the accessibility tree -------------------------------------------------


def wait_for(find, what, seconds=WAIT_SECONDS):
    """Polls `find` until it answers something true; fails naming `what`."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Exception:  # a window closing under the walk
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(POLL_SECONDS)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def gone(window):
    try:
        return not showing(window)
    except Exception:  # the window no longer exists
        return True


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def name_matches(node, names):
    """A caption matches when it starts with one of `names` (a translated
    caption may carry its access key, "開く(O)")."""
    return any(node.name.startswith(name) for name in names)


def child_named(parent, role, names):
    for node in descendants(parent):
        if node.getRoleName() == role and name_matches(node, names) and showing(node):
            return node
    return None


def captions(window):
    return [node.name for node in descendants(window) if node.getRoleName() == "push button" and showing(node)]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def texts_in(window):
    return [node.name for node in descendants(window) if node.getRoleName() == "label"] + [
        text_of(node) for node in descendants(window) if node.getRoleName() == "text"
    ]


class App:
    """A running R3817 and its place in the accessibility tree."""

    def __init__(self, process):
        self.process = process
        # The program joins the tree once it has converted its job.
        self.node = wait_for(self._find_node, "R3817 in the accessibility tree", CONVERSION_SECONDS)

    def _find_node(self):
        desktop = pyatspi.Registry.getDesktop(0)
        # The list of applications is cached; a new one may not be in it yet.
        desktop.clear_cache()
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def windows(self):
        return [window for window in self.node if window is not None and showing(window)]

    def window(self, title, what=None):
        return wait_for(
            lambda: next((w for w in self.windows() if w.name == title), None), what or "the window " + title
        )

    def window_saying(self, text, what=None):
        """A shown window (message box) whose labels hold `text`."""
        return wait_for(
            lambda: next((w for w in self.windows() if any(text in t for t in texts_in(w))), None),
            what or "a window saying " + text,
        )

    def other_window(self, what):
        """A shown window other than the main window and the rename prompt."""
        return wait_for(
            lambda: next((w for w in self.windows() if w.name not in (MAIN_TITLE, RENAME_TITLE)), None), what
        )

    def file_dialog(self):
        def find():
            for window in self.windows():
                if window.getRoleName() == "dialog" and child_named(window, "push button", ACCEPT_FILE):
                    return window
            return None

        return wait_for(find, "the file dialog")

    def main_window(self):
        return self.window(MAIN_TITLE)

    def path_field(self):
        return wait_for(lambda: child_named(self.main_window(), "text", ("",)), "the main window's path field")

    def shown_name(self):
        return text_of(self.path_field())

    def wait_shown_name(self, name, seconds=WAIT_SECONDS):
        wait_for(lambda: self.shown_name() == name, "the main window to show " + name, seconds)

    def ended(self, seconds=WAIT_SECONDS):
        try:
            self.process.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            if not self.ended(10):
                self.process.kill()
                self.process.wait()


def do(node, action_name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index(action_name))


def trigger(node):
    """Runs a menu item whose command opens a modal window: the program
    answers the request only once that window closes, so the missing answer
    is no failure."""
    try:
        do(node, "Press")
    except GLib.GError as error:
        if "Did not receive a reply" not in str(error):
            raise


def press(window, names):
    do(wait_for(lambda: child_named(window, "push button", names), "a button " + "/".join(names)), "Press")


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def click(node):
    box = extents(node)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")


def click_button(window, names):
    """A real mouse click, which, unlike `press`, also moves the keyboard
    focus to the button."""
    click(wait_for(lambda: child_named(window, "push button", names), "a button " + "/".join(names)))


def type_into(field, text):
    field.queryEditableText().setTextContents(text)
    wait_for(lambda: text_of(field) == text, "the typed text " + text)


def key_in(field, text):
    """Types `text` with real key presses into whatever holds the keyboard
    focus (XTest on the virtual display); waits for `field` to show it."""
    before = text_of(field)
    for char in text:
        pyatspi.Registry.generateKeyboardEvent(ord(char), None, pyatspi.KEY_SYM)
    wait_for(lambda: text_of(field) == before + text, "the keys " + text + " to reach the text box")


def check_within_screen(window, what):
    box = extents(window)
    check(
        box.x >= 0 and box.x + box.width <= SCREEN_WIDTH,
        "%s reaches past the screen: %d wide at %d" % (what, box.width, box.x),
    )


def choose(window, shown, item):
    """Opens the list showing `shown` and clicks `item` in it."""
    combo = wait_for(lambda: child_named(window, "combo box", (shown,)), "a list showing " + shown)
    do(combo, "ShowMenu")
    click(wait_for(lambda: child_named(combo, "list item", (item,)), "the list item " + item))
    wait_for(lambda: child_named(window, "combo box", (item,)), "the list to show " + item)


# --- the files ----------------------------------------------------------------


def read(path):
    """The file's bytes; None when there is no such file."""
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return None


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


def wait_for_file(path, seconds=WAIT_SECONDS):
    """Waits until `path` holds something and has stopped growing."""

    def settled():
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            return False
        size = os.path.getsize(path)
        time.sleep(0.3)
        return os.path.getsize(path) == size

    wait_for(settled, "the file " + path, seconds)


def long_name(length):
    """An ASCII file name stem of `length` characters."""
    return ("LongName" * length)[:length]


class Session:
    """One fresh R3817 run for a registered user in a temporary root; its window
    opens on the sample converted into <output>/Report.PDF."""

    def __init__(self, program, samples, work):
        self.program = program
        self.work = work
        self.root = os.path.join(work, "root")
        login = pwd.getpwuid(os.geteuid()).pw_name
        self.user_folder = os.path.join(self.root, "USERS", login)
        self.output = os.path.join(self.user_folder, "VedIdozad")
        self.data_home = os.path.join(work, "data")
        self.trash = os.path.join(self.data_home, "Trash", "files")
        self.document = os.path.join(work, "documents", "letter.ps")
        self.register()
        write(self.document, read(os.path.join(samples, "letter.ps")))
        self.result = None
        self.app = None
        self.opened = []

    def register(self):
        # The identity: one field a line, the user's ID third.
        fields = ["", pwd.getpwuid(os.geteuid()).pw_name, "T01"] + [""] * 8
        write(os.path.join(self.user_folder, "krv_uid.dat"), "\r\n".join(fields).encode("cp932") + b"\r\n")
        os.makedirs(self.output, exist_ok=True)

    def output_file(self, name):
        return os.path.join(self.output, name)

    def trashed(self, name):
        return os.path.join(self.trash, name)

    def start(self, print_job=False, target="Report.PDF"):
        """The file road (the document and its target as arguments), or with
        `print_job` the print-job road (the job on standard input, the target
        named in the job file), which also stores the job for "変換". Returns
        once the window shows the result."""
        app = self.launch(print_job, target)
        app.wait_shown_name(target, CONVERSION_SECONDS)
        check(os.path.getsize(self.result) > 0, "the result is empty")
        return app

    def launch(self, print_job=False, target="Report.PDF", wrapper=()):
        """Starts R3817 as `start` does; returns as soon as it is in the
        accessibility tree, while it may still be converting. `wrapper` is a
        command that runs the program."""
        self.result = self.output_file(target)
        environment = dict(os.environ, KRV_ROOT=self.root, XDG_DATA_HOME=self.data_home)
        log = self.open(os.path.join(self.work, "R3817.out"), "wb")
        if print_job:
            write(self.output_file("PRINT.WTR"), target.encode("cp932") + b"\r\n")
            arguments, job = [], self.open(self.document, "rb")
        else:
            arguments, job = [self.document, self.result], subprocess.DEVNULL
        process = subprocess.Popen(list(wrapper) + [self.program] + arguments, env=environment, stdin=job, stdout=log, stderr=log)
        self.app = App(process)
        return self.app

    def open(self, path, mode):
        file = open(path, mode)
        self.opened.append(file)
        return file

    def error_log(self):
        path = self.output_file("R3817.ERR")
        return read(path).decode("cp932", "replace") if os.path.exists(path) else ""

    def stop(self):
        if self.app:
            self.app.stop()
        for file in self.opened:
            file.close()


# --- the cases ----------------------------------------------------------------


def rename_prompt(app):
    press(app.main_window(), ("Name↓",))
    prompt = app.window(RENAME_TITLE, "the rename prompt")
    field = wait_for(lambda: child_named(prompt, "text", ("",)), "the rename prompt's text box")
    return prompt, field


def settled_rename_prompt(app):
    """Opens the prompt the first time in this run and waits until it is ready
    for keys: shortly after it opens it selects the whole text once, which
    would swallow keys typed before; its input mode shows when that is done."""
    prompt, field = rename_prompt(app)
    wait_for(lambda: child_named(prompt, "label", INPUT_MODES), "the rename prompt to show its input mode")
    return prompt, field


def rename_onto_an_existing_name(session):
    """No brings the prompt back and changes nothing; Yes trashes the old file
    and gives the result its name."""
    existing = session.output_file("Existing.PDF")
    write(existing, b"the user's own file")
    app = session.start()
    result = read(session.result)

    prompt, field = rename_prompt(app)
    type_into(field, "Existing")
    press(prompt, ("実行",))
    press(app.window_saying(OVERWRITE_QUESTION), NO)
    prompt = app.window(RENAME_TITLE, "the rename prompt to come back after No")
    press(prompt, ("戻る",))
    wait_for(lambda: gone(prompt), "the prompt to close")
    check(read(existing) == b"the user's own file", "No changed Existing.PDF")
    check(read(session.result) == result, "No changed Report.PDF")
    check(app.shown_name() == "Report.PDF", "after No the window shows " + app.shown_name())

    prompt, field = rename_prompt(app)
    type_into(field, "Existing")
    press(prompt, ("実行",))
    press(app.window_saying(OVERWRITE_QUESTION), YES)
    app.wait_shown_name("Existing.PDF")
    check(read(existing) == result, "Existing.PDF is not the result")
    check(not os.path.exists(session.result), "Report.PDF is still there")
    check(read(session.trashed("Existing.PDF")) == b"the user's own file", "the old Existing.PDF is not in the trash")


def refused_rename(session):
    """A folder of the new name stands in the way: the rename fails, the user
    is told, the log has it, and the window stays on the file that exists."""
    blocking = session.output_file("Blocked.PDF")
    write(os.path.join(blocking, "inside.txt"), b"kept")
    app = session.start()
    result = read(session.result)

    prompt, field = rename_prompt(app)
    type_into(field, "Blocked")
    press(prompt, ("実行",))
    message = app.other_window("a message that the rename failed")
    check(not any(OVERWRITE_QUESTION in text for text in texts_in(message)), "a folder in the way was taken for a file")
    if child_named(message, "push button", OK):
        press(message, OK)
    wait_for(lambda: gone(message), "the message to close")
    check(app.shown_name() == "Report.PDF", "after the failure the window shows " + app.shown_name())
    check(read(session.result) == result, "Report.PDF changed")
    check(read(os.path.join(blocking, "inside.txt")) == b"kept", "the folder in the way changed")
    check("Blocked" in session.error_log(), "the log does not name the refused rename: " + session.error_log())


def clear_by_click(prompt, field):
    """A real click on "クリア", as the keyboard focus must stay in the text box."""
    click_button(prompt, ("クリア",))
    wait_for(lambda: text_of(field) == "", "クリア to empty the text box")


def run_rename(app, prompt, session, name, result):
    """"実行": the main window shows the new name, and the result has moved there."""
    press(prompt, ("実行",))
    app.wait_shown_name(name)
    check(read(session.output_file(name)) == result, name + " is not the result")
    check(not os.path.exists(session.result), "Report.PDF is still there")


def rename_by_keys_after_clear(session):
    """After "クリア" the text box keeps the keyboard focus: the name typed on
    the keyboard goes into it, and "実行" gives the result that name."""
    app = session.start()
    result = read(session.result)

    prompt, field = settled_rename_prompt(app)
    clear_by_click(prompt, field)
    key_in(field, "typed7")
    run_rename(app, prompt, session, "typed7.PDF", result)


def rename_by_keys_after_paste(session):
    """"CLIP" copies the typed name; "貼付" pastes it back and the text box
    keeps the keyboard focus for the keys that follow."""
    app = session.start()
    result = read(session.result)

    prompt, field = settled_rename_prompt(app)
    clear_by_click(prompt, field)
    key_in(field, "pasted")
    press(prompt, ("CLIP",))
    notice = app.window_saying("clip pasted", "the notice of the copied text")
    wait_for(lambda: gone(notice), "the notice to close")
    clear_by_click(prompt, field)
    click_button(prompt, ("貼付",))
    wait_for(lambda: text_of(field) == "pasted", "貼付 to paste the copied text")
    key_in(field, "8")
    run_rename(app, prompt, session, "pasted8.PDF", result)


def status_line_of_a_long_name(session):
    """A long name keeps the main window within the screen; the status line
    still holds the whole name and the size."""
    name = long_name(150) + ".PDF"
    app = session.start(target=name)
    check(os.path.isfile(session.output_file(name)), "the result is not on disk under its whole name")
    window = app.main_window()
    status = "%s = %s" % (name, format(os.path.getsize(session.result), ","))
    wait_for(lambda: child_named(window, "label", (status,)), "the status line to read " + status)
    check_within_screen(window, "the main window")


def notice_of_a_long_name(session):
    """The notice naming the target of a print job fits in the screen however
    long the name is."""
    name = long_name(240) + ".PDF"
    app = session.launch(print_job=True, target=name)
    notice = app.window_saying("clip J6420|", "the notice naming the print job's target")
    check_within_screen(notice, "the notice")
    line = next(text for text in texts_in(notice) if text.startswith("clip J6420|"))
    check(line.endswith(".PDF"), "the notice does not show the end of the name: " + line)
    app.wait_shown_name(name, CONVERSION_SECONDS)
    wait_for_file(session.output_file(name))


def delete_beside_an_unrelated_file(session):
    """"削除" takes the result, and only what the window made, off the folder;
    the user's Report.txt stays."""
    own = session.output_file("Report.txt")
    write(own, b"the user's notes")
    app = session.start()
    result = read(session.result)

    press(app.main_window(), ("削除",))
    press(app.window_saying(DELETE_QUESTION), YES)
    check(app.ended(), "the window did not close after deleting")
    check(read(own) == b"the user's notes", "Report.txt was not kept")
    check(not os.path.exists(session.result), "Report.PDF is still in the output folder")
    check(read(session.trashed("Report.PDF")) == result, "Report.PDF is not in the trash")
    check(
        os.path.exists(session.document) or os.path.exists(session.trashed("letter.ps")),
        "the document letter.ps was deleted for good",
    )


def save_a_copy(session):
    """"保存" copies the result to the name typed into the file dialog."""
    copy = os.path.join(session.work, "saved", "Copy.PDF")
    os.makedirs(os.path.dirname(copy))
    app = session.start()

    press(app.main_window(), ("保存",))
    dialog = app.file_dialog()
    field = next(
        node
        for node in descendants(dialog)
        if node.getRoleName() == "text" and node.getState().contains(pyatspi.STATE_EDITABLE) and showing(node)
    )
    type_into(field, copy)
    press(dialog, ACCEPT_FILE)
    wait_for_file(copy)
    check(read(copy) == read(session.result), "the copy differs from the result")
    check(app.shown_name() == "Report.PDF", "after saving the window shows " + app.shown_name())


def convert_into_tif(session):
    """"変換" with TIF chosen makes the TIFF sibling of a printed job and
    shows it."""
    app = session.start(print_job=True)
    window = app.main_window()
    choose(window, "PDF", "TIF")
    press(window, ("変換",))
    app.wait_shown_name("Report.TIF", CONVERSION_SECONDS)
    tif = session.output_file("Report.TIF")
    wait_for_file(tif)
    check(read(tif)[:4] in (b"II*\x00", b"MM\x00*"), "Report.TIF is not a TIFF")
    check(os.path.getsize(session.result) > 0, "the PDF is gone")


def check_buttons_read(window, words, what):
    """Each word begins the caption of a button of the window (Qt adds its
    keyboard hint, "はい(Y)")."""
    shown = captions(window)
    check(all(any(c.startswith(w) for c in shown) for w in words), what + " read " + ", ".join(shown))


def standard_dialogs_in_japanese(session):
    """Qt's own buttons read Japanese: the question's はい/いいえ, the file
    dialog's 開く/キャンセル; いいえ and キャンセル change nothing."""
    app = session.start()
    result = read(session.result)

    press(app.main_window(), ("削除",))
    question = app.window_saying(DELETE_QUESTION)
    check_buttons_read(question, ("はい", "いいえ"), "the question's buttons")
    press(question, ("いいえ",))
    wait_for(lambda: gone(question), "the question to close")
    check(read(session.result) == result, "いいえ changed Report.PDF")
    check(app.shown_name() == "Report.PDF", "after いいえ the window shows " + app.shown_name())

    press(app.main_window(), ("保存",))
    dialog = app.file_dialog()
    check_buttons_read(dialog, ("開く", "キャンセル"), "the file dialog's buttons")
    press(dialog, ("キャンセル",))
    wait_for(lambda: gone(dialog), "the file dialog to close")
    check(sorted(os.listdir(session.output)) == ["Report.PDF"], "キャンセル left " + ", ".join(os.listdir(session.output)))


def open_settings(app):
    """Clicks the main window's menu "【設定】" (a real click: the window it
    opens is modal) and answers the settings window."""
    menu = wait_for(lambda: child_named(app.main_window(), "menu item", ("【設定】",)), "the menu 【設定】")
    click(menu)
    return wait_for(
        lambda: next((w for w in app.windows() if w.name.startswith(SETTINGS_TITLE)), None), "the settings window"
    )


def text_holding(window, text):
    return wait_for(
        lambda: next(
            (n for n in descendants(window) if n.getRoleName() == "text" and showing(n) and text_of(n) == text), None
        ),
        "a text box holding " + text,
    )


def settings_saved_and_found(session):
    """"【設定】" opens the settings window; a format and an output folder
    changed there and saved are in the settings file, and the window shows
    them again when it is opened anew."""
    app = session.start()
    folder = os.path.join(session.work, "出力先")
    settings_file = os.path.join(session.user_folder, "R3817.ini")

    window = open_settings(app)
    choose(window, "TIF", "PNG")
    type_into(text_holding(window, session.output), folder)
    press(window, ("保存",))
    wait_for(lambda: read(settings_file), "the settings file")
    lines = read(settings_file).decode("cp932").split("\r\n")
    check(len(lines) == 24, "the settings file has %d lines" % len(lines))
    check(lines[0] == folder and lines[2] == "PNG", "the settings file begins " + " | ".join(lines[:3]))
    press(window, ("閉",))
    wait_for(lambda: gone(window), "the settings window to close")

    window = open_settings(app)
    wait_for(lambda: child_named(window, "combo box", ("PNG",)), "the format PNG on reopening")
    text_holding(window, folder)
    press(window, ("閉",))


class Skipped(Exception):
    """The case cannot run here (a tool or right it needs is missing)."""


class ChooserQueue:
    """A CUPS queue for the printer chooser to list: the first one the
    scheduler has, else one of our own (root only), removed afterwards."""

    OWN = "R3817-E2E-Chooser"

    def __enter__(self):
        self.added = False
        listed = subprocess.run(["lpstat", "-e"], capture_output=True, text=True)
        queues = listed.stdout.split() if listed.returncode == 0 else []
        if queues:
            self.name = queues[0]
            return self
        if os.geteuid() != 0:
            raise Skipped("no CUPS queue, and only root may add one")
        added = subprocess.run(["lpadmin", "-p", self.OWN, "-E", "-v", "ipp://127.0.0.1:9/ipp/print", "-m", "raw"],
                               capture_output=True, text=True)
        if added.returncode != 0:
            raise Skipped("no CUPS queue could be added: " + added.stderr.strip())
        self.added, self.name = True, self.OWN
        return self

    def __exit__(self, *exc):
        if self.added:
            subprocess.run(["lpadmin", "-x", self.OWN], capture_output=True)


def printer_chosen_and_saved(session):
    """" 出力ﾌﾟﾘﾝﾀ *" opens the printer chooser on the CUPS queues; the queue
    clicked and taken with "設定" is in the settings window, and "保存" puts it
    in the settings file."""
    with ChooserQueue() as queue:
        app = session.start()
        settings_file = os.path.join(session.user_folder, "R3817.ini")
        window = open_settings(app)
        press(window, (" 出力ﾌﾟﾘﾝﾀ *",))
        chooser = app.window("プリンタ選択", "the printer chooser")
        click(wait_for(lambda: child_named(chooser, "list item", (queue.name,)), "the queue " + queue.name))
        press(chooser, ("設定",))
        wait_for(lambda: gone(chooser), "the printer chooser to close")
        text_holding(window, queue.name)
        press(window, ("保存",))
        wait_for(lambda: read(settings_file), "the settings file")
        lines = read(settings_file).decode("cp932").split("\r\n")
        check(lines[6] == queue.name, "the settings file names the printer " + lines[6])
        press(window, ("閉",))


# Runs its arguments with Ghostscript's usual places covered by /dev/null, in a
# mount namespace of its own; the process stays the one started.
WITHOUT_GHOSTSCRIPT = [
    "unshare", "--mount", "sh", "-c",
    'mount --make-rprivate / && for gs in /usr/bin/gs /usr/local/bin/gs; do '
    '[ ! -e "$gs" ] || mount --bind /dev/null "$gs" || exit 1; done && exec "$0" "$@"',
]


def without_ghostscript_settings_come_first(session):
    """With no Ghostscript where it is looked for, start-up asks for its set-up
    and opens the settings window before the print job; the path given in
    "GS SETUP" and closed with "閉" is remembered, and once the settings window
    closes the job converts with that Ghostscript."""
    if os.geteuid() != 0:
        raise Skipped("hiding Ghostscript takes a mount namespace of our own (root)")
    probe = subprocess.run(WITHOUT_GHOSTSCRIPT + ["test", "!", "-f", "/usr/bin/gs"], capture_output=True, text=True)
    if probe.returncode != 0:
        raise Skipped("no mount namespace here: " + probe.stderr.strip())
    own_gs = os.path.join(session.work, "ghostscript", "gs")
    os.makedirs(os.path.dirname(own_gs))
    shutil.copy(shutil.which("gs"), own_gs)
    remembered = os.path.join(session.root, "GS", "GS.TXT")

    app = session.launch(print_job=True, wrapper=WITHOUT_GHOSTSCRIPT)
    press(app.window_saying("GS-Setup を実行してください"), YES)
    window = wait_for(
        lambda: next((w for w in app.windows() if w.name.startswith(SETTINGS_TITLE)), None), "the settings window"
    )
    check(not os.path.exists(session.result), "the job converted before the settings window closed")

    trigger(wait_for(lambda: child_named(window, "menu item", ("【GS-Setup】",)), "the menu 【GS-Setup】"))
    press(app.window_saying(" SETUP を実行してください"), YES)
    setup = app.window("GS SETUP", "the Ghostscript setup window")
    type_into(wait_for(lambda: child_named(setup, "text", ("",)), "the Ghostscript path box"), own_gs)
    press(setup, ("閉",))
    wait_for(lambda: gone(setup), "the Ghostscript setup window to close")
    check(read(remembered).decode() == own_gs, "GS.TXT holds " + read(remembered).decode())

    press(window, ("閉",))
    app.wait_shown_name("Report.PDF", CONVERSION_SECONDS)
    check(read(session.result).startswith(b"%PDF-"), "the result is no PDF")


PDF_SECURITY_TITLE = "PDFセキュリティ設定"
EXTRACT_TITLE = "ページ抽出"
THREE_PAGES_PS = (
    b"%!PS\n/Helvetica findfont 24 scalefont setfont\n"
    + b"".join(b"72 720 moveto (Page %d) show showpage\n" % page for page in (1, 2, 3))
)


def qpdf(*arguments):
    return subprocess.run(["qpdf", *arguments], capture_output=True, text=True)


def menu_item(app, caption):
    return wait_for(lambda: child_named(app.main_window(), "menu item", (caption,)), "the menu " + caption)


def status_reads(app, text):
    wait_for(lambda: child_named(app.main_window(), "label", (text,)), "the status line to read " + text)


def field_named(window, name):
    return wait_for(
        lambda: next(
            (n for n in descendants(window) if n.getRoleName() in ("text", "password text") and n.name == name), None
        ),
        "the box " + name,
    )


def type_secret(field, text):
    """Types into a masked box, which shows only as many stars as it holds."""
    field.queryEditableText().setTextContents(text)
    wait_for(lambda: field.queryText().characterCount == len(text), "the masked box to hold the typed text")


def encrypt_from_the_security_menu(session):
    """"セキュリティ" opens the security window; the passwords typed there and
    confirmed with "設定 OK" encrypt the shown PDF with AES-256: the user
    password opens it, without it qpdf cannot."""
    if not os.path.exists(os.path.join(os.path.dirname(session.program), "ConcatPDF")):
        raise Skipped("ConcatPDF is not built beside R3817")
    app = session.start()
    trigger(menu_item(app, "セキュリティ"))
    window = app.window(PDF_SECURITY_TITLE, "the PDF security window")
    type_secret(field_named(window, "マスターPWD"), "owner-e2e")
    type_secret(field_named(window, "ユーザーPWD"), "user-e2e")
    press(window, ("設定 OK",))
    status_reads(app, "Security OK")
    shown = qpdf("--show-encryption", "--password=user-e2e", session.result)
    check(shown.returncode == 0, "the user password does not open the file: " + shown.stderr)
    check("AESv3" in shown.stdout, "the file is not AES-256:\n" + shown.stdout)
    check(qpdf("--check", session.result).returncode != 0, "the file opens without a password")
    check(not any(n.startswith(".r3817-") for n in os.listdir(session.output)), "a temporary was left")


def pdf_tool_setup_finds_the_bundled_tool(session):
    """The settings window's menu "PDFセキュリティ" opens the PDF tool set-up;
    "設置" finds the ConcatPDF beside R3817 ("設置済み"), and the runtime
    packages' download buttons stay disabled."""
    if not os.path.exists(os.path.join(os.path.dirname(session.program), "ConcatPDF")):
        raise Skipped("ConcatPDF is not built beside R3817")
    app = session.start()
    window = open_settings(app)
    trigger(wait_for(lambda: child_named(window, "menu item", ("PDFセキュリティ",)), "the menu PDFセキュリティ"))
    setup = app.window("PDF Security concat Setup", "the PDF tool set-up")
    buttons = [n for n in descendants(setup) if n.getRoleName() == "push button" and n.name == "開く"]
    enabled = [n.getState().contains(pyatspi.STATE_ENABLED) for n in buttons]
    check(enabled == [True, False, False], "the download buttons' states are %s" % enabled)
    press(setup, ("設置",))
    press(app.window_saying("設置済み", "the answer 設置済み"), YES)
    press(setup, ("閉",))
    wait_for(lambda: gone(setup), "the PDF tool set-up to close")
    press(window, ("閉",))


def cut_two_to_three(session):
    """Starts R3817 on a three-page result and makes Report-2.PDF of its pages
    2 to 3 with "ページ抽出"; answers the window, the extract's path and the
    result's content before the extraction."""
    if not os.path.exists(os.path.join(os.path.dirname(session.program), "ConcatPDF")):
        raise Skipped("ConcatPDF is not built beside R3817")
    write(session.document, THREE_PAGES_PS)
    app = session.start()
    result = read(session.result)
    trigger(menu_item(app, "ページ抽出"))
    window = app.window(EXTRACT_TITLE, "the page extraction window")
    type_into(field_named(window, "ページ-開始"), "2")
    type_into(field_named(window, "終了"), "3")
    press(window, ("実行",))
    press(app.window_saying("OK", "the answer OK"), YES)
    extract = session.output_file("Report-2.PDF")
    wait_for_file(extract)
    pages = qpdf("--show-npages", extract)
    check(pages.stdout.strip() == "2", "Report-2.PDF has %s pages" % pages.stdout.strip())
    return window, extract, result


def cut_pages_two_to_three(session):
    """"ページ抽出" with pages 2 to 3 makes Report-2.PDF of those two pages
    beside the three-page result, which stays as it was."""
    window, extract, result = cut_two_to_three(session)
    check(read(session.result) == result, "the shown file changed")
    press(window, ("閉",))
    press(session.app.window_saying("削除します = Report-2.PDF"), NO)
    wait_for(lambda: gone(window), "the page extraction window to close")
    check(os.path.exists(extract), "No deleted the extract")


def extract_saved_over_the_result(session):
    """The extraction window's "保存", answered Yes, puts the extract in the
    place of the shown result, removes the extract and closes the window."""
    window, extract, _ = cut_two_to_three(session)
    press(window, ("保存",))
    press(session.app.window_saying("上書き保存します"), YES)
    wait_for(lambda: not os.path.exists(extract), "the extract to go")
    pages = qpdf("--show-npages", session.result)
    check(pages.stdout.strip() == "2", "Report.PDF has %s pages" % pages.stdout.strip())
    wait_for(lambda: gone(window), "the page extraction window to close")
    check(sorted(os.listdir(session.output)) == ["Report.PDF"], "left " + ", ".join(os.listdir(session.output)))


def security_settings_kept_from_the_settings_window(session):
    """The settings window's "設定" opens "PDFセキュリティ設定"; passwords
    confirmed there with "設定 OK" are kept in R3817_PDF.SEC beside the
    program, readable by its owner only and never in the clear."""
    security_file = os.path.join(os.path.dirname(session.program), "R3817_PDF.SEC")
    # The file beside the build's program is shared by every run: put back
    # what was there.
    before = read(security_file) if os.path.exists(security_file) else None
    try:
        if before is not None:
            os.remove(security_file)
        app = session.start()
        window = open_settings(app)
        press(window, ("設定",))
        security = app.window(PDF_SECURITY_TITLE, "the PDF security window")
        type_secret(field_named(security, "マスターPWD"), "owner-e2e")
        type_secret(field_named(security, "ユーザーPWD"), "user-e2e")
        press(security, ("設定 OK",))
        wait_for(lambda: gone(security), "the PDF security window to close")
        wait_for_file(security_file)
        check(os.stat(security_file).st_mode & 0o777 == 0o600, "R3817_PDF.SEC is readable by others")
        held = read(security_file)
        check(b"owner-e2e" not in held and b"user-e2e" not in held, "R3817_PDF.SEC holds a password in the clear")
        press(window, ("閉",))
    finally:
        if before is None:
            if os.path.exists(security_file):
                os.remove(security_file)
        else:
            write(security_file, before)
            os.chmod(security_file, 0o600)


def help_shows_information_and_error_log(session):
    """"【ﾍﾙﾌﾟ】" opens "ソフトウェア情報" with the program's name and version
    and the executable's path; its "【ログ-EXE】" opens the error log in the
    text editor, whose "保存" writes an edited log back, and "戻る" ends the
    editor, then the window."""
    app = session.start()
    log_line = "2026/01/02-03:04:05 - e2e error line"
    write(session.output_file("R3817.ERR"), (session.error_log() + log_line + "\r\n").encode("cp932"))

    trigger(wait_for(lambda: child_named(app.main_window(), "menu item", ("【ﾍﾙﾌﾟ】",)), "the menu 【ﾍﾙﾌﾟ】"))
    info = app.window("ソフトウェア情報", "the information window")
    lines = wait_for(
        lambda: next((t.split("\n") for t in texts_in(info) if t.startswith(MAIN_TITLE + " Ver")), None),
        "the version line",
    )
    check(lines[0].startswith(MAIN_TITLE + " Ver1."), "the version line reads " + lines[0])
    check(lines[2] == " [EXE ] " + os.path.realpath(session.program), "the program line reads " + lines[2])

    trigger(wait_for(lambda: child_named(info, "menu item", ("【ログ-EXE】",)), "the menu 【ログ-EXE】"))
    editor = app.window("ERR LOG", "the error log in the editor")
    text = wait_for(
        lambda: next((n for n in descendants(editor) if n.getRoleName() == "text" and log_line in text_of(n)), None),
        "the log line in the editor",
    )
    # "保存" writes the edited log back as the program writes it, code page 932.
    edited = text_of(text) + "編集した行\n"
    type_into(text, edited)
    press(editor, ("保存",))
    wait_for(lambda: "編集した行" in session.error_log(), "the edited log on disk")
    press(editor, ("戻る",))
    wait_for(lambda: gone(editor), "the editor to close")
    press(info, ("戻る",))
    wait_for(lambda: gone(info), "the information window to close")
    check(app.process.poll() is None, "R3817 ended with the information window")


CASES = [
    rename_onto_an_existing_name,
    refused_rename,
    rename_by_keys_after_clear,
    rename_by_keys_after_paste,
    status_line_of_a_long_name,
    notice_of_a_long_name,
    delete_beside_an_unrelated_file,
    save_a_copy,
    convert_into_tif,
    standard_dialogs_in_japanese,
    settings_saved_and_found,
    printer_chosen_and_saved,
    without_ghostscript_settings_come_first,
    encrypt_from_the_security_menu,
    cut_pages_two_to_three,
    help_shows_information_and_error_log,
    extract_saved_over_the_result,
    security_settings_kept_from_the_settings_window,
    pdf_tool_setup_finds_the_bundled_tool,
]


def main():
    program, samples = sys.argv[1], sys.argv[2]
    wanted = sys.argv[3:]
    # Brings the accessibility registry up before the first program joins it.
    pyatspi.Registry.getDesktop(0).childCount
    failed = []
    for case in CASES:
        if wanted and case.__name__ not in wanted:
            continue
        work = tempfile.mkdtemp(prefix="r3817-e2e-")
        session = Session(program, samples, work)
        try:
            case(session)
            print("PASS", case.__name__, flush=True)
        except Skipped as reason:
            print("SKIP", case.__name__ + ":", reason, flush=True)
        except Exception as error:
            failed.append(case.__name__)
            print("FAIL", case.__name__ + ":", error, flush=True)
            if not isinstance(error, Failure):
                traceback.print_exc()
            output = os.path.join(work, "R3817.out")
            if os.path.exists(output):
                sys.stdout.write(read(output).decode("utf-8", "replace"))
        finally:
            session.stop()
            shutil.rmtree(work, ignore_errors=True)
    if failed:
        print("failed:", " ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
