#!/usr/bin/python3
"""What the end-to-end cases share: the accessibility tree of a running
R3817 (find windows by their captions, press, type, choose), the files on
disk, and one fresh R3817 run for a registered user in a temporary root.

Every window the cases find is also checked to lie wholly on the screen; the
runner fails a case that met a window off it.
"""

import os
import pwd
import shutil
import signal
import subprocess
import time

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 30
CONVERSION_SECONDS = 120
POLL_SECONDS = 0.1
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024  # the virtual display run-e2e starts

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
        shown = [window for window in self.node if window is not None and showing(window)]
        for window in shown:
            note_if_off_screen(window)
        return shown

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


# Windows met off the screen in the running case: "title (x, y, w×h)".
OFF_SCREEN = set()

# Under a window manager a window first maps where it asked to be, without
# knowing its frame, and moves once the frame is drawn; only a place it keeps
# counts.
SETTLE_SECONDS = 1.0


def off_screen_box(window):
    """The window's extents when it reaches past the screen, else None."""
    try:
        box = extents(window)
    except Exception:  # a window closing under the check
        return None
    if box.width <= 0 or box.height <= 0:
        return None
    if box.x < 0 or box.y < 0 or box.x + box.width > SCREEN_WIDTH or box.y + box.height > SCREEN_HEIGHT:
        return box
    return None


def note_if_off_screen(window):
    deadline = time.monotonic() + SETTLE_SECONDS
    box = off_screen_box(window)
    while box is not None and time.monotonic() < deadline:
        time.sleep(POLL_SECONDS)
        box = off_screen_box(window)
    if box is not None and not gone(window):
        OFF_SCREEN.add("%s (%d, %d, %d×%d)" % (window.name or window.getRoleName(), box.x, box.y, box.width, box.height))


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

    def start(self, print_job=False, target="Report.PDF", environment=None):
        """The file road (the document and its target as arguments), or with
        `print_job` the print-job road (the job on standard input, the target
        named in the job file), which also stores the job for "変換". Returns
        once the window shows the result. `environment` adds to or changes
        the program's environment."""
        app = self.launch(print_job, target, environment=environment)
        app.wait_shown_name(target, CONVERSION_SECONDS)
        check(os.path.getsize(self.result) > 0, "the result is empty")
        return app

    def launch(self, print_job=False, target="Report.PDF", wrapper=(), environment=None):
        """Starts R3817 as `start` does; returns as soon as it is in the
        accessibility tree, while it may still be converting. `wrapper` is a
        command that runs the program."""
        self.result = self.output_file(target)
        environment = dict(os.environ, KRV_ROOT=self.root, XDG_DATA_HOME=self.data_home, **(environment or {}))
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


# --- steps the cases share ----------------------------------------------------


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


def check_buttons_read(window, words, what):
    """Each word begins the caption of a button of the window (Qt adds its
    keyboard hint, "はい(Y)")."""
    shown = captions(window)
    check(all(any(c.startswith(w) for c in shown) for w in words), what + " read " + ", ".join(shown))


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


# Runs its arguments with Ghostscript's usual places covered by /dev/null, in a
# mount namespace of its own; the process stays the one started.
WITHOUT_GHOSTSCRIPT = [
    "unshare", "--mount", "sh", "-c",
    'mount --make-rprivate / && for gs in /usr/bin/gs /usr/local/bin/gs; do '
    '[ ! -e "$gs" ] || mount --bind /dev/null "$gs" || exit 1; done && exec "$0" "$@"',
]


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


class SecurityFileKept:
    """R3817_PDF.SEC beside the build's program is shared by every run: the
    case's passwords go in, and what was there comes back afterwards."""

    def __init__(self, session):
        self.path = os.path.join(os.path.dirname(session.program), "R3817_PDF.SEC")

    def __enter__(self):
        self.before = read(self.path)
        if self.before is not None:
            os.remove(self.path)
        return self

    def __exit__(self, *exc):
        if os.path.exists(self.path):
            os.remove(self.path)
        if self.before is not None:
            write(self.path, self.before)
            os.chmod(self.path, 0o600)
