"""A long conversion shows how many pages are done in a small window whose
キャンセル stops Ghostscript: on the way in (before the main window exists)
and from "変換" in the main window. The older target stays as it was."""

import os
import re

from driver import *

PROGRESS_TEXT = "変換中…"
CANCELLED = "変換を取り消しました"
PAGES_DONE = re.compile(r"(\d+) ページ完了")
# Runs R3817 with "BAT" after its arguments: it ends after the conversion
# instead of opening the main window, so that its exit status tells.
IN_BATCH = ("sh", "-c", 'exec "$0" "$@" BAT')


def long_job(pages=400):
    """PostScript of `pages` pages, each with enough text to take Ghostscript
    a noticeable moment."""
    return (
        "%!PS\n%%Title: Long\n/Helvetica findfont 6 scalefont setfont\n"
        "1 1 " + str(pages) + " {\n  /n exch def\n"
        "  0 1 450 { /y exch def 0 1 24 { 20 mul 40 add y 1.6 mul 40 add moveto n 10 string cvs show } for } for\n"
        "  showpage\n} for\n"
    ).encode("ascii")


def pages_shown(window):
    for text in texts_in(window):
        found = PAGES_DONE.search(text)
        if found:
            return int(found.group(1))
    return 0


def ghostscript_running(work):
    """Ghostscript processes still writing into the case's folder."""
    running = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as file:
                words = file.read().split(b"\0")
        except OSError:
            continue
        if words and os.path.basename(words[0]) == b"gs" and any(work.encode() in word for word in words):
            running.append(pid)
    return running


def cancel_while_pages_grow(app, session):
    """Waits for the progress window, sees its count grow, presses キャンセル and
    answers the message that tells of it; checks that Ghostscript is gone."""
    window = app.window_saying(PROGRESS_TEXT, "the progress window")
    first = wait_for(lambda: pages_shown(window), "a page count in the progress window", CONVERSION_SECONDS)
    wait_for(lambda: pages_shown(window) > first, "the page count to grow past %d" % first, CONVERSION_SECONDS)
    press(window, ("キャンセル",))
    message = app.window_saying(CANCELLED, "the message that the conversion was cancelled")
    check(gone(window) or not showing(window), "the progress window stays after キャンセル")
    press(message, OK)
    wait_for(lambda: not ghostscript_running(session.work), "Ghostscript to end", 10)


def leftovers(folder):
    return [name for name in os.listdir(folder) if name.endswith(".part")]


def cancel_on_the_way_in(session):
    """A 400-page document on the command line (in batch mode): the progress
    window comes before any main window, its count grows, キャンセル stops
    Ghostscript, the older Report.PDF is byte for byte as it was, and the run
    ends in failure."""
    write(session.document, long_job())
    older = b"%PDF-1.4\n% the user's older result\n"
    write(session.output_file("Report.PDF"), older)
    app = session.launch(wrapper=IN_BATCH)
    cancel_while_pages_grow(app, session)
    check(app.ended(), "R3817 goes on after a cancelled conversion")
    check(app.process.returncode != 0, "a cancelled conversion ended with status 0")
    check(read(session.result) == older, "Report.PDF changed")
    check(leftovers(session.output) == [], "temporaries left: %s" % leftovers(session.output))
    check("ERR_No = 18" in session.error_log(), "the log does not tell of the cancel: " + session.error_log())


def cancel_from_convert(session):
    """"変換" of a long stored job into TIF: the progress window shows over the
    main window, キャンセル stops it, the older Report.TIF stays, and the main
    window stays on the PDF."""
    app = session.start(print_job=True)
    stored = session.output_file("Report.PS")
    check(os.path.isfile(stored), "no stored job Report.PS")
    write(stored, long_job())
    older = b"II*\x00 the user's older TIFF"
    write(session.output_file("Report.TIF"), older)
    window = app.main_window()
    choose(window, "PDF", "TIF")
    press(window, ("変換",))
    cancel_while_pages_grow(app, session)
    wait_for(lambda: not leftovers(session.output), "the temporary to go")
    check(read(session.output_file("Report.TIF")) == older, "Report.TIF changed")
    check(app.shown_name() == "Report.PDF", "after キャンセル the window shows " + app.shown_name())


CASES = [cancel_on_the_way_in, cancel_from_convert]
