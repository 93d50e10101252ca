"""Archival PDF and text recognition through the windows: chosen and saved
in the settings window, and "変換" into PDF/A."""

import os

import pyatspi

from driver import *

OCR_BOX = ("文字認識(OCR)",)


def ticked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def archival_pdf_and_text_recognition_saved(session):
    """"PDF/A" and "文字認識(OCR)" saved in the settings window: the file
    keeps the format PDF in its third line for older readers and holds the
    two options and the languages in lines 25 to 27; the window shows them
    again when it is opened anew."""
    app = session.start()
    settings_file = os.path.join(session.user_folder, "R3817.ini")

    window = open_settings(app)
    choose(window, "PDF", "PDF/A")
    ocr = wait_for(lambda: child_named(window, "check box", OCR_BOX), "the check box 文字認識(OCR)")
    check(not ticked(ocr), "文字認識(OCR) is ticked for a new user")
    click(ocr)
    wait_for(lambda: ticked(ocr), "文字認識(OCR) to be ticked")
    press(window, ("保存",))
    wait_for(lambda: read(settings_file), "the settings file")
    lines = read(settings_file).decode("cp932").split("\r\n")
    check(len(lines) == 27, "the settings file has %d lines" % len(lines))
    check(lines[2] == "PDF", "the format line reads " + lines[2])
    check(lines[24:27] == ["1", "1", "jpn+eng"], "lines 25 to 27 read " + " | ".join(lines[24:]))
    press(window, ("閉",))
    wait_for(lambda: gone(window), "the settings window to close")

    window = open_settings(app)
    wait_for(lambda: child_named(window, "combo box", ("PDF/A",)), "the format PDF/A on reopening")
    ocr = wait_for(lambda: child_named(window, "check box", OCR_BOX), "the check box 文字認識(OCR)")
    check(ticked(ocr), "文字認識(OCR) is not ticked on reopening")
    press(window, ("閉",))


def convert_into_pdfa(session):
    """"変換" with PDF/A chosen makes an archival PDF beside the printed
    job's PDF under the first free name and shows it; the PDF stays as it
    was."""
    app = session.start(print_job=True)
    original = read(session.result)
    window = app.main_window()
    choose(window, "PDF", "PDF/A")
    press(window, ("変換",))
    app.wait_shown_name("Report (2).PDF", CONVERSION_SECONDS)
    archival = session.output_file("Report (2).PDF")
    wait_for_file(archival)
    check(b"pdfaid:part" in read(archival), "Report (2).PDF has no PDF/A identification")
    check(qpdf("--check", archival).returncode == 0, "Report (2).PDF does not open cleanly")
    root = qpdf("--json", "--json-key=qpdf", archival).stdout
    check("/OutputIntents" in root, "Report (2).PDF has no output intent")
    check(read(session.result) == original, "変換 changed Report.PDF")


CASES = [
    archival_pdf_and_text_recognition_saved,
    convert_into_pdfa,
]
