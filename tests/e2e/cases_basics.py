"""The first cases: renaming, deleting, saving and converting the result, the
settings, the printer chooser, PDF security, page extraction and the help
window."""

import os
import shutil
import subprocess

from driver import *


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


def settings_saved_and_found(session):
    """"【設定】" opens the settings window; a format and an output folder
    changed there and saved are in the settings file, and the window shows
    them again when it is opened anew."""
    app = session.start()
    folder = os.path.join(session.work, "出力先")
    settings_file = os.path.join(session.user_folder, "R3817.ini")

    window = open_settings(app)
    choose(window, "PDF", "PNG")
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
    with SecurityFileKept(session) as kept:
        security_file = kept.path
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
