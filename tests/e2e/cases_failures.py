"""Failures the user meets: each is told in a small box of one or two Japanese
sentences, the tools' own words behind its "詳細" button and in the error
log; and actions that found nothing to work with say why instead of doing
nothing."""

import os
import subprocess

from driver import *

FAILURE_BOX_HEIGHT = 400  # a box of a few lines; tool output made it as tall as the screen
DETAILS = ("詳細",)


def labels_in(window):
    return [node.name for node in descendants(window) if node.getRoleName() == "label" and showing(node)]


def window_saying(app, text, what, seconds):
    """app.window_saying with a wait of its own: some failures show only
    once a slow tool has given up."""
    return wait_for(lambda: next((w for w in app.windows() if any(text in t for t in texts_in(w))), None), what, seconds)


def shot(name):
    """A screenshot of the display into $R3817_E2E_SHOTS, when that is set."""
    folder = os.environ.get("R3817_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["scrot", "-o", os.path.join(folder, name + ".png")], check=False)


def told_failure(app, sentence, tool_words, seconds=WAIT_SECONDS):
    """The failure box saying `sentence`: small, in Japanese, without the
    tool's words; its "詳細" button shows them. Closes it with OK."""
    box = window_saying(app, sentence, "a box saying " + sentence, seconds)
    shown = " / ".join(labels_in(box))
    check(not any(word in shown for word in tool_words), "the box shows the tool's words: " + shown)
    check(extents(box).height <= FAILURE_BOX_HEIGHT, "the box is %d pixels tall" % extents(box).height)
    details = wait_for(lambda: child_named(box, "push button", DETAILS), "a button whose caption begins with 詳細")
    shot(sentence[:12] + "-box")
    do(details, "Press")
    wait_for(
        lambda: any(
            any(word in text_of(n) for word in tool_words)
            for n in descendants(box)
            if n.getRoleName() == "text" and showing(n)
        ),
        "the details to show the tool's words",
    )
    shot(sentence[:12] + "-details")
    check(extents(box).height <= SCREEN_HEIGHT, "the box with its details is taller than the screen")
    press(box, OK)
    wait_for(lambda: gone(box), "the box to close")


def without_applications(session):
    """An environment in which no application is registered for anything:
    neither a viewer nor a mail program nor a browser."""
    empty = os.path.join(session.work, "no-applications")
    os.makedirs(empty, exist_ok=True)
    return {"XDG_DATA_DIRS": empty, "BROWSER": ""}


def mail_without_a_mail_program(session):
    """"Mail" with no mail program: a small box says so and what to do; the
    mail tools' lines are behind "詳細" and in the error log."""
    app = session.start(environment=without_applications(session))
    press(app.main_window(), ("Mail",))
    told_failure(app, "メールソフトが見つかりません。", ("xdg-", "not found", "no method"), 90)
    check("Mail_Program_Run" in session.error_log(), "the error log has no line of the mail hand-off")
    check("no method available" in session.error_log(), "the error log lacks the tools' words: " + session.error_log())


def show_without_a_viewer(session):
    """"表示" with no application for PDF: once xdg-open has given up, the
    file's path followed by " : 関連づけが設定されていません"."""
    app = session.start(environment=without_applications(session))
    press(app.main_window(), ("表示",))
    box = window_saying(app, session.result + " : 関連づけが設定されていません", "the box that no viewer is set", 90)
    shot("show-without-viewer")
    press(box, OK)
    wait_for(lambda: gone(box), "the box to close")


def printer_chooser_without_the_scheduler(session):
    """The printer chooser with the printing system out of reach (the program
    pointed at a socket nobody listens on): the box names the printing
    service and what to do; the library's words are behind "詳細"."""
    dead = os.path.join(session.work, "no-cupsd.sock")
    app = session.start(environment={"CUPS_SERVER": dead})
    window = open_settings(app)
    press(window, (" 出力ﾌﾟﾘﾝﾀ *",))
    told_failure(app, "印刷サービス (CUPS) に接続できません。", ("No such file", "descriptor", "refused", "Unavailable", "cups"))
    check("POP Printer Main" in session.error_log(), "the error log has no line of the printer chooser")
    press(window, ("閉",))


def set_security_passwords(app, session, master, user):
    """Stores the PDF passwords through the settings window's "設定"."""
    window = open_settings(app)
    press(window, ("設定",))
    security = app.window(PDF_SECURITY_TITLE, "the PDF security window")
    type_secret(field_named(security, "マスターPWD"), master)
    type_secret(field_named(security, "ユーザーPWD"), user)
    press(security, ("設定 OK",))
    wait_for(lambda: gone(security), "the PDF security window to close")
    wait_for_file(os.path.join(os.path.dirname(session.program), "R3817_PDF.SEC"))
    press(window, ("閉",))
    wait_for(lambda: gone(window), "the settings window to close")


def needs_pdf_tools(session):
    if not os.path.exists(os.path.join(os.path.dirname(session.program), "ConcatPDF")):
        raise Skipped("ConcatPDF is not built beside R3817")


def extract_with_a_wrong_password(session):
    """Page extraction of a result locked with another master password than
    the one set: the box says the password is wrong and where to set it; the
    tools' words are behind "詳細"; nothing is made and the result stays."""
    needs_pdf_tools(session)
    with SecurityFileKept(session):
        app = session.start()
        locked = session.result + ".locked"
        made = qpdf("--encrypt", "user-e2e", "owner-e2e", "256", "--", session.result, locked)
        check(made.returncode == 0, "qpdf could not lock the result: " + made.stderr)
        os.replace(locked, session.result)
        result = read(session.result)
        set_security_passwords(app, session, "wrong-e2e", "user-e2e")

        trigger(menu_item(app, "ページ抽出"))
        window = app.window(EXTRACT_TITLE, "the page extraction window")
        type_into(field_named(window, "ページ-開始"), "1")
        type_into(field_named(window, "終了"), "1")
        press(window, ("実行",))
        told_failure(app, "パスワードが違います。", ("password", "DecryptPDF"))
        check(read(session.result) == result, "the locked result changed")
        check(not os.path.exists(session.output_file("Report-2.PDF")), "an extract was made")
        check("wrong password for" in session.error_log(), "the error log lacks the tool's words: " + session.error_log())
        press(window, ("閉",))
        wait_for(lambda: gone(window), "the page extraction window to close")


def decrypt_a_damaged_pdf(session):
    """"セキュリティ" on a damaged PDF: encryption and the decryption tried
    after it fail, and the report says the file is damaged in Japanese, the
    tool's words only in the error log; the file stays as it was."""
    needs_pdf_tools(session)
    with SecurityFileKept(session):
        app = session.start()
        set_security_passwords(app, session, "owner-e2e", "user-e2e")
        damaged = b"%PDF-1.4\n1 0 obj <<\n"
        write(session.result, damaged)
        trigger(menu_item(app, "セキュリティ"))
        security = app.window(PDF_SECURITY_TITLE, "the PDF security window")
        press(security, ("設定 OK",))
        report = window_saying(app, "PDFファイルが壊れています。", "the report that the file is damaged", 60)
        shot("damaged-report")
        shown = " / ".join(texts_in(report))
        check("解除エラー Report.PDF" in shown or "暗号化エラー Report.PDF" in shown, "the report reads " + shown)
        check(not any(w in shown for w in ("damaged", "trailer", "DecryptPDF")), "the report shows the tool's words: " + shown)
        status_reads(app, "Security NG")
        check(read(session.result) == damaged, "the damaged file changed")
        check("damaged" in session.error_log(), "the error log lacks the tool's words: " + session.error_log())


def readme_from_the_build_tree(session):
    """"Readme " of the information window shows the README of the sources
    for the program of the build tree."""
    app = session.start()
    trigger(wait_for(lambda: child_named(app.main_window(), "menu item", ("【ﾍﾙﾌﾟ】",)), "the menu 【ﾍﾙﾌﾟ】"))
    info = app.window("ソフトウェア情報", "the information window")
    trigger(wait_for(lambda: child_named(info, "menu item", ("Readme",)), "the menu Readme"))
    editor = app.window("プログラム-メモ", "the readme in the editor")
    wait_for(
        lambda: any(n.getRoleName() == "text" and text_of(n).startswith("# R3817") for n in descendants(editor)),
        "the README's first line in the editor",
    )
    shot("readme")
    press(editor, ("戻る",))
    wait_for(lambda: gone(editor), "the editor to close")
    press(info, ("戻る",))
    wait_for(lambda: gone(info), "the information window to close")


CASES = [
    mail_without_a_mail_program,
    show_without_a_viewer,
    printer_chooser_without_the_scheduler,
    extract_with_a_wrong_password,
    decrypt_a_damaged_pdf,
    readme_from_the_build_tree,
]
