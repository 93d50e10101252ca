"""The results and their names: a name derived from the document never
replaces a file, "変換" on a document given on the command line, and what
page extraction leaves behind."""

import os
import shutil
import subprocess

from cases_basics import cut_two_to_three
from driver import *

EDITED = b"edited by the user"


def write_settings(session, format_word):
    """The settings file's first lines: the output folder, the naming mode and
    the format (the fields after them keep their defaults)."""
    lines = [session.output + "/", "自動", format_word]
    write(os.path.join(session.user_folder, "R3817.ini"), "\r\n".join(lines).encode("cp932"))


def start_on_document(session, document, shown):
    """R3817 with the document alone on its command line (the file road, the
    target derived from the document's name); returns once the window shows
    `shown`."""
    environment = dict(os.environ, KRV_ROOT=session.root, XDG_DATA_HOME=session.data_home)
    log = session.open(os.path.join(session.work, "R3817.out"), "wb")
    process = subprocess.Popen(
        [session.program, document], env=environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log
    )
    session.app = App(process)
    session.app.wait_shown_name(shown, CONVERSION_SECONDS)
    return session.app


def doc3(session):
    document = os.path.join(os.path.dirname(session.document), "doc3.ps")
    shutil.copyfile(session.document, document)
    return document


def is_tiff(path):
    return read(path)[:4] in (b"II*\x00", b"MM\x00*")


def trash_files(session):
    return os.listdir(session.trash) if os.path.isdir(session.trash) else []


def derived_name_beside_an_edited_result(session):
    """With the format TIF and a doc3.TIF the user edited in the output
    folder, "R3817 doc3.ps" writes doc3 (2).TIF: no question, nothing in the
    trash, the edited file as it was."""
    write_settings(session, "TIF")
    edited = session.output_file("doc3.TIF")
    write(edited, EDITED)
    app = start_on_document(session, doc3(session), "doc3 (2).TIF")

    made = session.output_file("doc3 (2).TIF")
    wait_for_file(made)
    check(is_tiff(made), "doc3 (2).TIF is not a TIFF")
    check(read(edited) == EDITED, "the edited doc3.TIF changed")
    check([w.name for w in app.windows()] == [MAIN_TITLE], "a window besides the main window showed")
    check(trash_files(session) == [], "the trash holds " + ", ".join(trash_files(session)))


def convert_a_document_of_the_command_line(session):
    """"変換" on a PostScript document given on the command line converts it
    again from where it is, into the format chosen, and shows the new result;
    the document stays."""
    document = doc3(session)
    before = read(document)
    app = start_on_document(session, document, "doc3.PDF")
    window = app.main_window()
    choose(window, "PDF", "TIF")
    press(window, ("変換",))
    app.wait_shown_name("doc3.TIF", CONVERSION_SECONDS)
    tif = session.output_file("doc3.TIF")
    wait_for_file(tif)
    check(is_tiff(tif), "doc3.TIF is not a TIFF")
    check(read(session.output_file("doc3.PDF"))[:5] == b"%PDF-", "the PDF is gone")
    check(read(document) == before, "the document changed")
    check([w.name for w in app.windows()] == [MAIN_TITLE], "a message showed besides the main window")


def failed_extraction_leaves_no_earlier_extract(session):
    """After an extract of pages 2 to 3, a run for pages 30 to 40 of the
    three-page result answers NG and removes the earlier extract; "閉" then
    has nothing to offer."""
    window, extract, result = cut_two_to_three(session)
    type_into(field_named(window, "ページ-開始"), "30")
    type_into(field_named(window, "終了"), "40")
    press(window, ("実行",))
    press(session.app.window_saying("NG : ", "the answer NG"), OK)
    check(not os.path.exists(extract), "the earlier extract is still there")
    check("30-40" in session.error_log(), "the log does not tell why: " + session.error_log())
    press(window, ("閉",))
    wait_for(lambda: gone(window), "the page extraction window to close")
    check(not any(DELETE_QUESTION in t for w in session.app.windows() for t in texts_in(w)), "閉 offered a deletion")
    check(read(session.result) == result, "the shown file changed")
    left = sorted(os.listdir(session.output))
    check(left == ["R3817.ERR", "Report.PDF"], "left " + ", ".join(left))


def extract_of_a_protected_result_stays_protected(session):
    """A result protected with "セキュリティ" (the passwords kept with "保存")
    is cut with the master password; the extract needs the password as the
    result does, with the same protection, and the result stays as it was."""
    if not os.path.exists(os.path.join(os.path.dirname(session.program), "ConcatPDF")):
        raise Skipped("ConcatPDF is not built beside R3817")
    with SecurityFileKept(session) as kept:
        security_file = kept.path
        write(session.document, THREE_PAGES_PS)
        app = session.start()
        trigger(menu_item(app, "セキュリティ"))
        security = app.window(PDF_SECURITY_TITLE, "the PDF security window")
        type_secret(field_named(security, "マスターPWD"), "owner-e2e")
        type_secret(field_named(security, "ユーザーPWD"), "user-e2e")
        press(security, ("保存",))
        wait_for_file(security_file)
        press(security, ("設定 OK",))
        status_reads(app, "Security OK")
        check(qpdf("--requires-password", session.result).returncode == 0, "the result opens without a password")
        protected = read(session.result)

        trigger(menu_item(app, "ページ抽出"))
        window = app.window(EXTRACT_TITLE, "the page extraction window")
        type_into(field_named(window, "ページ-開始"), "2")
        type_into(field_named(window, "終了"), "3")
        press(window, ("実行",))
        # The main window's status line reads "Security OK": the answer is
        # the box whose text is "OK".
        answer = wait_for(
            lambda: next(
                (w for w in app.windows() if w.name not in (MAIN_TITLE, EXTRACT_TITLE) and "OK" in texts_in(w)), None
            ),
            "the answer OK",
        )
        press(answer, YES)
        extract = session.output_file("Report-2.PDF")
        wait_for_file(extract)
        check(qpdf("--requires-password", extract).returncode == 0, "the extract opens without a password")
        pages = qpdf("--show-npages", "--password=user-e2e", extract)
        check(pages.stdout.strip() == "2", "Report-2.PDF has %s pages" % pages.stdout.strip())

        def protection(path):
            shown = qpdf("--show-encryption", "--password=user-e2e", path)
            check(shown.returncode == 0, "the user password does not open " + path + ": " + shown.stderr)
            return [line for line in shown.stdout.splitlines() if "key" not in line.lower()]

        check(protection(extract) == protection(session.result), "the extract is protected otherwise than the result")
        owner = qpdf("--show-encryption", "--password=owner-e2e", extract)
        check(owner.returncode == 0, "the master password does not open the extract: " + owner.stderr)
        check(read(session.result) == protected, "the result changed")
        press(window, ("閉",))
        press(app.window_saying("削除します = Report-2.PDF"), YES)
        wait_for(lambda: gone(window), "the page extraction window to close")


def status_after_the_extract_is_saved(session):
    """"保存" in the page extraction window puts the extract in the place of
    the result; the main window's status line then tells the size of the
    file now there."""
    window, extract, _ = cut_two_to_three(session)
    status_reads(session.app, "Report.PDF = {:,}".format(os.path.getsize(session.result)))
    press(window, ("保存",))
    press(session.app.window_saying("上書き保存します"), YES)
    wait_for(lambda: gone(window), "the page extraction window to close")
    check(not os.path.exists(extract), "the extract is still there")
    status_reads(session.app, "Report.PDF = {:,}".format(os.path.getsize(session.result)))


CASES = [
    derived_name_beside_an_edited_result,
    convert_a_document_of_the_command_line,
    failed_extraction_leaves_no_earlier_extract,
    extract_of_a_protected_result_stays_protected,
    status_after_the_extract_is_saved,
]
