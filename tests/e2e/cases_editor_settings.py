"""The text editor keeps the file as it was (its line ends, a final line
end, no character silently lost), and the settings window shows the values
in force, so that saving what was not touched changes nothing."""

import os
import re
import subprocess

from driver import *

LOG_RECORDS = b"2026/01/02-03:04:05 - first record\r\n2026/01/02-03:04:06 - second record\r\n"


def error_log_in_editor(session, app):
    """Opens "ソフトウェア情報" and its "【ログ-EXE】"; answers the editor
    and its text box."""
    trigger(wait_for(lambda: child_named(app.main_window(), "menu item", ("【ﾍﾙﾌﾟ】",)), "the menu 【ﾍﾙﾌﾟ】"))
    info = app.window("ソフトウェア情報", "the information window")
    trigger(wait_for(lambda: child_named(info, "menu item", ("【ログ-EXE】",)), "the menu 【ログ-EXE】"))
    editor = app.window("ERR LOG", "the error log in the editor")
    text = wait_for(
        lambda: next(
            (n for n in descendants(editor) if n.getRoleName() == "text" and "second record" in text_of(n)), None
        ),
        "the log in the editor",
    )
    return editor, text


def file_holds(path, data, what):
    wait_for(lambda: read(path) == data, what)


def log_a_failed_job(session):
    """Runs R3817 without a display on a print job that cannot convert: it
    appends a record to the error log."""
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    environment.update(KRV_ROOT=session.root, XDG_DATA_HOME=session.data_home)
    job = b"%!PS-Adobe-3.0\n%%Title: broken\nnosuchoperator\nshowpage\n"
    done = subprocess.run([session.program], input=job, env=environment, capture_output=True, timeout=CONVERSION_SECONDS)
    check(done.returncode != 0, "the broken job was reported as converted")


def error_log_keeps_its_line_ends(session):
    """The error log edited in the editor and saved keeps its CR LF, gains a
    line end after the last line typed, and a record the program logs later
    stands on a line of its own."""
    app = session.start()
    log = session.output_file("R3817.ERR")
    write(log, LOG_RECORDS)
    editor, text = error_log_in_editor(session, app)
    check("\r" not in text_of(text), "the editor shows carriage returns")

    type_into(text, text_of(text) + "確認済み")
    press(editor, ("保存",))
    saved = LOG_RECORDS + "確認済み".encode("cp932") + b"\r\n"
    file_holds(log, saved, "the saved log with CR LF and a final line end")

    log_a_failed_job(session)
    after = read(log)
    check(after.startswith(saved), "the log lost what was saved: %r" % after)
    check(
        re.match(rb"\d{4}/\d\d/\d\d-\d\d:\d\d:\d\d - ", after[len(saved):]) is not None,
        "the next record does not start a line: %r" % after[len(saved) - 20:],
    )
    press(editor, ("戻る",))
    wait_for(lambda: gone(editor), "the editor to close")


def euro_sign_is_asked_about(session):
    """A "€", which code page 932 cannot hold, is named in a question before
    "保存" writes anything: いいえ leaves the file as it was, はい writes it
    as "?", as the question says."""
    app = session.start()
    log = session.output_file("R3817.ERR")
    write(log, LOG_RECORDS)
    editor, text = error_log_in_editor(session, app)

    type_into(text, text_of(text) + "5€")
    press(editor, ("保存",))
    question = app.window_saying("「€」 (U+20AC)", "the question naming the €")
    said = "\n".join(texts_in(question))
    check("「?」になります" in said, "the question does not say what the € becomes: " + said)
    press(question, NO)
    # The answer is acted on as the question closes.
    wait_for(lambda: gone(question), "the question to close")
    check(read(log) == LOG_RECORDS, "いいえ changed the log: %r" % read(log))

    press(editor, ("保存",))
    question = app.window_saying("「€」 (U+20AC)", "the question naming the € again")
    press(question, YES)
    file_holds(log, LOG_RECORDS + b"5?\r\n", "the log saved with the € as ?")
    press(editor, ("戻る",))


def combos_shown(window):
    return [n.name for n in descendants(window) if n.getRoleName() == "combo box" and showing(n)]


def new_user_sees_the_settings_in_force(session):
    """A user without a settings file sees in 【設定】 the values the program
    converts with (自動, PDF, G3, 200, mono), and "保存" without touching
    anything writes those."""
    app = session.start()
    settings_file = os.path.join(session.user_folder, "R3817.ini")
    check(read(settings_file) is None, "the new user already has a settings file")
    window = open_settings(app)
    shown = combos_shown(window)
    check(shown[:5] == ["自動", "PDF", "G3", "200", "mono"], "the lists show " + ", ".join(shown))

    press(window, ("保存",))
    wait_for(lambda: read(settings_file), "the settings file")
    lines = read(settings_file).decode("cp932").split("\r\n")
    check(len(lines) == 24, "the settings file has %d lines" % len(lines))
    check(lines[1:6] == ["自動", "PDF", "G3", "200", "mono"], "saved " + " | ".join(lines[1:6]))
    press(window, ("閉",))
    wait_for(lambda: gone(window), "the settings window to close")


def values_outside_the_lists_are_kept(session):
    """Values a list does not hold (a format, a compression, a resolution, a
    colour and the rename prompt's "日本語") are shown as they are, and
    "保存" without touching anything writes the file as it was."""
    settings_file = os.path.join(session.user_folder, "R3817.ini")
    lines = [session.output, "自動", "PCX", "LZW", "150", "gray", "", "0", "0", "日本語", "", "0",
             "", "0", "/usr/bin/ConcatPDF", "https://bq.example/cgi-bin/bq_main.cgi", "", "", "FAQ", "01", "", "",
             "0", "AAA"]
    before = "\r\n".join(lines).encode("cp932")
    write(settings_file, before)
    app = session.start()
    check(read(settings_file) == before, "start-up changed the settings file")
    written = os.stat(settings_file).st_ino
    window = open_settings(app)
    shown = combos_shown(window)
    check(shown[:6] == ["自動", "PCX", "LZW", "150", "gray", "日本語"], "the lists show " + ", ".join(shown))
    press(window, ("保存",))
    # "保存" puts a new file in place of the old one.
    wait_for(lambda: os.stat(settings_file).st_ino != written, "the settings file written anew")
    after = read(settings_file).split(b"\r\n")
    # Line 15, the PDF tool, is the one in force: the PDF security file beside
    # the program names it too, and that one wins.
    del after[14]
    expected = before.split(b"\r\n")
    del expected[14]
    check(after == expected, "the untouched save wrote %r" % read(settings_file))
    press(window, ("閉",))


def new_user_is_proposed_the_installed_output_printer(session):
    """With an output printer installed (a queue of the device r3817:) and no
    settings file, 【設定】 shows that queue as the output printer, and
    "保存" writes it."""
    if os.geteuid() != 0:
        raise Skipped("only root may add the output printer's queue")
    queue = "R3817-e2e-proposal"
    added = subprocess.run(["lpadmin", "-p", queue, "-E", "-v", "r3817:" + session.program, "-m", "raw"],
                           capture_output=True, text=True)
    if added.returncode != 0:
        raise Skipped("no queue of the device r3817: could be added: " + added.stderr.strip())
    try:
        listed = subprocess.run(["lpstat", "-v"], capture_output=True, text=True, env=dict(os.environ, LC_ALL="C")).stdout
        ours = sorted(re.findall(r"^device for ([^:]+): r3817:", listed, re.M))
        app = session.start()
        settings_file = os.path.join(session.user_folder, "R3817.ini")
        check(read(settings_file) is None, "the new user already has a settings file")
        window = open_settings(app)
        wait_for(lambda: ours[0] in texts_in(window) + combos_shown(window), "the proposal " + ours[0])
        press(window, ("保存",))
        wait_for(lambda: read(settings_file), "the settings file")
        lines = read(settings_file).decode("cp932").split("\r\n")
        check(lines[6] == ours[0], "saved the output printer " + lines[6])
        press(window, ("閉",))
        wait_for(lambda: gone(window), "the settings window to close")
    finally:
        subprocess.run(["lpadmin", "-x", queue], capture_output=True)


CASES = [
    error_log_keeps_its_line_ends,
    euro_sign_is_asked_about,
    new_user_sees_the_settings_in_force,
    values_outside_the_lists_are_kept,
    new_user_is_proposed_the_installed_output_printer,
]
