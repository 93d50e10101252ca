#!/usr/bin/env python3
"""Speed of R3817 against the bare tools that do the same work, each as a
ratio of times measured side by side in one run.

- The file road (`R3817 job.ps TARGET BAT`, a document named on the command
  line) and the print-job road (the job on standard input) against the bare
  `gs` command line on the same PostScript: PDF, TIFF G4 and PNG, 1, 50 and
  400 pages (the long job weighs the following of Ghostscript's page
  messages, which the bare command line does without).
- A print job of 1 GiB streamed through a pipe into `R3817`, asking for a
  PostScript result, against `cat` writing a file followed by `sync` of that
  file: the ratio of their speeds, each timed until its process has ended
  (R3817's result then is on the disk), and R3817's peak resident memory.
- Joining 20 and 100 one-page parts, PDF and TIFF, as the last job of a print
  does: `r3817-join-parts`, a whole process that joins with R3817's own code
  and commits a checked result on the disk, against the whole run of
  `qpdf --empty --pages` for PDF followed by an fsync of its output. For TIFF the row
  compares with `tiffcp`, which decodes and encodes every strip again where
  R3817 copies them as stored: not the same work, shown for scale only.
- Only when run as root with a CUPS scheduler running: the print road from
  `lp` to the result file, through R3817's output printer and through a
  cups-pdf printer, the same job (1 and 50 pages of text, as PostScript and
  as PDF, the result PDF) printed by the same local account (r3817test,
  created when missing and kept, as the print road tests keep it), and
  whether each result's text can still be read (pdftotext). Both queues, and every file the run made, go at the end.
  cups-pdf comes with the Debian package printer-driver-cups-pdf
  (`apt-get install printer-driver-cups-pdf`, or `--install-cups-pdf`, which
  installs it and removes the queue its installation adds).
- Text recognition (the word OCR) of a PDF of page pictures on the
  print-job road: seconds per page at 200 and 300 dpi over the same job
  without it, and the peak resident memory of a 50-page job.

Every comparison runs both sides as whole processes, doing the same work to
the complete result, one after the other in each repeat. Each row gives the
minimum, median and maximum of the paired ratios of the repeats (R3817 over
the other tool for times, the other tool over R3817 for the capture speed);
targets apply to the median.

Run from the repository after a build (targets R3817, r3817-join-parts, and
for the print road r3817-backend and r3817-agent):
    bench/run.py [--repeat N] [--big-mb MB] [--capture-repeat N] [--quick] [--only PART] [--program PATH]
                 [--install-cups-pdf]
--quick measures only 1-page jobs and leaves out the joins and the 50-page
text recognition; --only runs one part: roads, capture, join, cups-pdf or ocr.
"""

import argparse
import os
import pwd
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
R3817 = os.path.join(ROOT, "build", "bin", "R3817")
# How often the print road asks the scheduler whether its job is done.
POLL_SECONDS = 0.02
PRINT_TIMEOUT_SECONDS = 300

# name: (Format and Compression lines of the settings file, the bare gs device arguments)
CASES = {
    "PDF": (("PDF", "G3"), ["-sDEVICE=pdfwrite"]),
    "TIF G4": (("TIF", "G4"), ["-sDEVICE=tiffg4", "-r200"]),
    "PNG": (("PNG", "G3"), ["-sDEVICE=pngmono", "-r200"]),
}

# The print road against cups-pdf, by the kind of job: a PostScript job is
# rendered by both; a PDF job is its own result for R3817 alone.
PRINT_ROAD_BOUNDS = {"PS": 1.00, "PDF": 0.35}
# The local account that prints, the same the print road tests use.
PRINTING_USER = "r3817test"
CUPS_PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf"
CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"
CUPS_PDF_CONF = "/etc/cups/cups-pdf.conf"
# A job that fails ends at once instead of waiting to be retried.
ABORT_FAILED_JOBS = "printer-error-policy=abort-job"
# Files that scripts/install-printer puts in place besides the queue.
PRINTER_SUPPORT = ["/usr/lib/cups/backend/r3817", "/etc/xdg/autostart/r3817-agent.desktop"]


def page_counts(args):
    return (1,) if args.quick else (1, 50)


def postscript(pages):
    body = ["%!PS-Adobe-3.0", "%%Title: (bench)", f"%%Pages: {pages}", "%%EndComments"]
    for n in range(1, pages + 1):
        body += [f"%%Page: {n} {n}", "/Helvetica findfont 18 scalefont setfont"]
        for line in range(40):
            body.append(f"72 {760 - line * 17} moveto (Page {n} line {line}: the quick brown fox jumps) show")
        body.append("showpage")
    body.append("%%EOF")
    return ("\n".join(body) + "\n").encode()


def write_job(work, pages):
    job = os.path.join(work, f"job{pages}.ps")
    with open(job, "wb") as f:
        f.write(postscript(pages))
    os.chmod(job, 0o644)
    return job


def write_pdf_job(work, pages):
    """The PostScript job made into a PDF with its text, as applications print."""
    job = os.path.join(work, f"job{pages}.pdf")
    timed(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite", f"-sOutputFile={job}", write_job(work, pages)])
    os.chmod(job, 0o644)
    return job


def has_text(pdf):
    """Whether pdftotext reads the job's text in the PDF."""
    done = subprocess.run(["pdftotext", "-q", pdf, "-"], capture_output=True, text=True)
    return "quick brown fox" in done.stdout


def identity(login):
    return b"bench\r\n" + login.encode() + b"\r\n001\r\n\r\n\r\n\r\n\r\n"


def settings(fmt, compression, printer=""):
    lines = [""] * 24
    lines[1], lines[2], lines[3], lines[4], lines[5], lines[6] = "自動", fmt, compression, "200", "mono", printer
    return "\r\n".join(lines).encode("cp932")


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def prepare_root(root):
    login = pwd.getpwuid(os.geteuid()).pw_name or "ZZZ"
    user = os.path.join(root, "USERS", login)
    os.makedirs(user, exist_ok=True)
    write_file(os.path.join(user, "krv_uid.dat"), identity(login))
    return user


def environment(root):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["KRV_ROOT"] = root
    return env


def timed(command, stdin_path=os.devnull, env=None, cwd=None, synced=None):
    """Seconds the command took; with `synced`, until that file it wrote is
    also on the disk (the bare tool's side of work R3817 does with its fsync)."""
    with open(stdin_path, "rb") as job:
        start = time.perf_counter()
        done = subprocess.run(command, stdin=job, env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        if synced is not None and done.returncode == 0:
            descriptor = os.open(synced, os.O_RDONLY)
            os.fsync(descriptor)
            os.close(descriptor)
        elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{done.stderr.decode(errors='replace')}")
    return elapsed


def side_by_side(repeat, run_other, run_ours, after=lambda: None):
    """Runs the two, one after the other, `repeat` times; answers the median
    seconds of each and the paired ratios ours / other."""
    others, ours, ratios = [], [], []
    for _ in range(repeat):
        others.append(run_other())
        ours.append(run_ours())
        ratios.append(ours[-1] / others[-1])
        after()
    return statistics.median(others), statistics.median(ours), ratios


def verdict(value, bound, at_least=False):
    """The target `value` has to meet: at most `bound`, or at least."""
    met = value >= bound if at_least else value <= bound
    return f"{'>=' if at_least else '<='} {bound:.2f} {'met' if met else 'MISSED'}"


def heading(title, other, unit, kind="format"):
    print(f"\n{title}")
    print(f"{unit:>9} {kind:>6} {other + ' s':>10} {'R3817 s':>8} {'min':>6} {'median':>6} {'max':>6}  target")


def row(count, name, other, ours, ratios, bound=None, note=""):
    """One comparison: the median seconds of each side and the minimum,
    median and maximum of the paired ratios; the target is the median's."""
    median = statistics.median(ratios)
    target = verdict(median, bound) if bound is not None else note
    print(f"{count:>9} {name:>6} {other:10.3f} {ours:8.3f} {min(ratios):6.2f} {median:6.2f} {max(ratios):6.2f}  {target}")


def against_gs(args, work, road, bounds):
    """One road of R3817 against bare gs: `road(job, target)` answers the
    command and its standard input; `bounds` the ratio to stay below by the
    number of pages."""
    root = os.path.join(work, "root")
    user = prepare_root(root)
    env = environment(root)
    out = os.path.join(user, "VedIdozad")
    gs_out = os.path.join(work, "gs.out")
    for pages in page_counts(args) + (() if args.quick else (400,)):
        job = write_job(work, pages)
        for name, ((fmt, compression), device) in CASES.items():
            write_file(os.path.join(user, "R3817.ini"), settings(fmt, compression))
            target = os.path.join(work, f"result.{fmt}")
            bare = ["gs", "-q", "-dNOPAUSE", "-dBATCH", *device, "-sPAPERSIZE=a4", f"-sOutputFile={gs_out}", job]
            ours, stdin = road(job, target)

            def clean():
                if not os.path.exists(target) and not (os.path.isdir(out) and visible_files(out)):
                    sys.exit(f"R3817 left no result: {' '.join(ours)}")
                shutil.rmtree(out, ignore_errors=True)
                if os.path.exists(target):
                    os.remove(target)

            row(f"{pages} pg", name, *side_by_side(args.repeat, lambda: timed(bare, cwd=work),
                                                   lambda: timed(ours, stdin, env, work), clean), bounds.get(pages))


def file_road(args, work):
    heading("file road: R3817 job.ps TARGET BAT against bare gs", "gs", "job")
    against_gs(args, work, lambda job, target: ([args.program, job, target, "BAT"], os.devnull), {1: 1.10, 50: 1.05, 400: 1.05})


def print_job_road(args, work):
    heading("print-job road: the job on R3817's standard input against bare gs", "gs", "job")
    against_gs(args, work, lambda job, target: ([args.program], job), {})


BIG_HEADER = b"%!PS-Adobe-3.0\n%%Title: (big)\n"
BIG_FILLER = (b"% " + b"x" * 1021 + b"\n") * 1024  # 1 MiB of comment lines
BIG_END = b"showpage\n"


def stream_job(process, args):
    """Writes the big job, 1 MiB at a time, into the process's standard input."""
    process.stdin.write(BIG_HEADER)
    for _ in range(args.big_mb):
        process.stdin.write(BIG_FILLER)
    process.stdin.write(BIG_END)
    process.stdin.close()


def visible_files(folder, ignored=("PRINT.WTR",)):
    return [n for n in os.listdir(folder) if not n.startswith(".") and n not in ignored]


def capture_ours(args, env, work, out):
    """Seconds until R3817 has ended (its result, the job's copy, then on the
    disk), the size of the smallest file it wrote, the peak memory in MiB."""
    process = subprocess.Popen([args.program], stdin=subprocess.PIPE, env=env, cwd=work,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.perf_counter()
    stream_job(process, args)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    written = visible_files(out)
    if os.waitstatus_to_exitcode(status) != 0 or not written:
        sys.exit(f"the capture failed: exit {os.waitstatus_to_exitcode(status)}")
    # The stored job and its copy, the result: the smaller tells.
    return elapsed, min(os.path.getsize(os.path.join(out, name)) for name in written), usage.ru_maxrss / 1024


def capture_cat(args, work):
    target = os.path.join(work, "cat.PS")
    process = subprocess.Popen(["sh", "-c", 'cat > "$0" && sync "$0"', target], stdin=subprocess.PIPE)
    start = time.perf_counter()
    stream_job(process, args)
    if process.wait() != 0:
        sys.exit("cat failed")
    elapsed = time.perf_counter() - start
    os.remove(target)
    return elapsed


def capture(args, work):
    root = os.path.join(work, "big")
    user = prepare_root(root)
    env = environment(root)
    out = os.path.join(user, "VedIdozad")
    ratios, peaks = [], []
    print("\ncapture: a print job streamed into R3817 against cat into a file + sync")
    print(f"{'job':>9} {'cat+sync s':>10} {'R3817 s':>8} {'speed ratio':>11} {'peak MiB':>8}")
    for _ in range(args.capture_repeat):
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        # The print-capture file asks for "PS": the job is stored and copied, not rendered.
        write_file(os.path.join(out, "PRINT.WTR"), b"big.PS\nBAT\nPS\n")
        cat_seconds = capture_cat(args, work)
        our_seconds, stored, peak = capture_ours(args, env, work, out)
        if stored != len(BIG_HEADER) + args.big_mb * len(BIG_FILLER) + len(BIG_END):
            sys.exit(f"the result has {stored} bytes")
        ratios.append(cat_seconds / our_seconds)
        peaks.append(peak)
        print(f"{args.big_mb:>5} MiB {cat_seconds:10.3f} {our_seconds:8.3f} {ratios[-1]:11.2f} {peak:8.1f}")
    shutil.rmtree(out, ignore_errors=True)
    speed, peak = statistics.median(ratios), max(peaks)
    print(f"capture speed against cat+sync: min {min(ratios):.2f}x, median {speed:.2f}x, max {max(ratios):.2f}x, "
          f"target {verdict(speed, 0.90, at_least=True)}")
    print(f"peak resident memory of R3817: {peak:.1f} MiB, target < 64 MiB {'met' if peak < 64 else 'MISSED'}")


def one_page_part(work, device, name):
    source = write_job(work, 1)
    part = os.path.join(work, name)
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", f"-sDEVICE={device}", "-r200", "-sPAPERSIZE=a4",
                    f"-sOutputFile={part}", source], check=True)
    return part


def beside(program, name):
    """The program `name` built with `program`."""
    return os.path.join(os.path.dirname(program), name)


def join(args, work):
    kinds = {
        # name: (a one-page part, the bare command for parts and output)
        "PDF": (one_page_part(work, "pdfwrite", "part.pdf"),
                lambda parts, out: ["qpdf", "--empty", "--pages", *parts, "--", out]),
        "TIF G4": (one_page_part(work, "tiffg4", "part.tif"), lambda parts, out: ["tiffcp", *parts, out]),
    }
    heading("joins, whole processes: r3817-join-parts against qpdf --empty --pages (PDF), tiffcp (TIFF)",
            "tool", "parts")
    driver = beside(args.program, "r3817-join-parts")
    for count in (20, 100):
        for name, (part, bare) in kinds.items():
            extension = os.path.splitext(part)[1]
            folder = os.path.join(work, f"join{count}{extension}")
            os.makedirs(folder, exist_ok=True)
            parts = []
            for k in range(1, count + 1):
                parts.append(os.path.join(folder, f"{k}{extension}"))
                shutil.copyfile(part, parts[-1])
            bare_out = os.path.join(folder, f"bare{extension}")
            our_out = os.path.join(folder, f"joined{extension}")

            def clean():
                os.remove(bare_out)
                os.remove(our_out)

            # Joining 20 PDF parts has to keep up with the qpdf command line.
            bound = 1.0 if (count, name) == (20, "PDF") else None
            note = "not like for like: tiffcp re-encodes" if name != "PDF" else ""
            row(count, name, *side_by_side(args.repeat, lambda: timed(bare(parts, bare_out), cwd=work, synced=bare_out),
                                           lambda: timed([driver, our_out, *parts], cwd=work), clean), bound, note)


def run_quietly(*command, user=None):
    """Runs a command (as `user` when given); answers whether it succeeded."""
    prefix = ["runuser", "-u", user, "--"] if user else []
    done = subprocess.run(prefix + list(command), capture_output=True, env={**os.environ, "LC_ALL": "C"})
    if done.returncode != 0:
        print(f"failed: {' '.join(command)}: {done.stderr.decode(errors='replace').strip()}", file=sys.stderr)
    return done.returncode == 0


def print_road_unavailable(program_path):
    """Why the print road cannot be measured here, or None."""
    if os.geteuid() != 0:
        return "it needs root"
    scheduler = subprocess.run(["lpstat", "-r"], capture_output=True, text=True, env={**os.environ, "LC_ALL": "C"})
    if "scheduler is running" not in scheduler.stdout:
        return "it needs a running CUPS scheduler (cupsd)"
    if not os.access(CUPS_PDF_BACKEND, os.F_OK):
        return "cups-pdf is missing: apt-get install printer-driver-cups-pdf"
    for program in ("r3817-backend", "r3817-agent"):
        if not os.access(beside(program_path, program), os.X_OK):
            return f"build {program} first"
    return None


def cups_pdf_folder(account):
    """The folder cups-pdf writes the account's results to (its `Out` setting)."""
    folder = "${HOME}/PDF"
    with open(CUPS_PDF_CONF, encoding="utf-8", errors="replace") as conf:
        for line in conf:
            if (found := re.match(r"\s*Out\s+(\S+)", line)) is not None:
                folder = found.group(1)
    return folder.replace("${HOME}", account.pw_dir).replace("${USER}", account.pw_name)


def printing_account():
    try:
        return pwd.getpwnam(PRINTING_USER)
    except KeyError:
        if not run_quietly("useradd", "-m", PRINTING_USER):
            sys.exit(f"no account {PRINTING_USER}")
        return pwd.getpwnam(PRINTING_USER)


class Leftovers:
    """What the print road puts on this machine, taken away by `remove`: the
    queues, the files and folders that were not there before, the earlier
    bytes of the files it overwrote, and the new files of watched folders."""

    def __init__(self):
        self.queues, self.made, self.earlier, self.watched = [], [], {}, {}

    def track(self, path):
        """Notes the outermost missing folder on the way to `path`, or `path`
        itself when only it is missing; answers it, or None."""
        if os.path.exists(path):
            return None
        top = path
        while not os.path.exists(os.path.dirname(top)):
            top = os.path.dirname(top)
        self.made.append(top)
        return top

    def folder(self, path, owner):
        """Makes the folder, the new part of it owned by `owner`, and watches it for new files."""
        top = self.track(path)
        os.makedirs(path, exist_ok=True)
        level = path
        while top is not None and level.startswith(top):
            os.chown(level, owner.pw_uid, owner.pw_gid)
            level = os.path.dirname(level)
        self.watched.setdefault(path, set(os.listdir(path)))

    def write(self, path, data, owner):
        if path not in self.earlier:
            self.earlier[path] = read_file(path) if os.path.exists(path) else None
        write_file(path, data)
        os.chown(path, owner.pw_uid, owner.pw_gid)

    def new_files(self, folder):
        return sorted(set(os.listdir(folder)) - self.watched[folder])

    def clear(self, folder):
        for name in self.new_files(folder):
            os.remove(os.path.join(folder, name))

    def remove(self):
        for queue in self.queues:
            subprocess.run(["lpadmin", "-x", queue], capture_output=True)
        for folder in self.watched:
            if os.path.isdir(folder):
                self.clear(folder)
        for path, data in self.earlier.items():
            if data is not None:
                write_file(path, data)
            elif os.path.exists(path):
                os.remove(path)
        for path in reversed(self.made):
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif os.path.exists(path):
                os.remove(path)


def queue_busy(queue):
    waiting = subprocess.run(["lpstat", "-o", queue], capture_output=True, text=True)
    return waiting.stdout.strip() != ""


def printed_in(queue, job, account, folder, leftovers, texts=None):
    """Seconds from `lp` until the queue has finished the job and its PDF is
    in the folder; the PDF then goes, after noting in `texts` (when given)
    whether its text can be read."""
    start = time.perf_counter()
    if not run_quietly("lp", "-d", queue, "-t", "bench", job, user=account.pw_name):
        sys.exit(f"lp refused the job for {queue}")
    while queue_busy(queue):
        if time.perf_counter() - start > PRINT_TIMEOUT_SECONDS:
            sys.exit(f"{queue} did not finish the job in {PRINT_TIMEOUT_SECONDS} s")
        time.sleep(POLL_SECONDS)
    elapsed = time.perf_counter() - start
    results = leftovers.new_files(folder)
    pdfs = [name for name in results if name.lower().endswith(".pdf") and not name.endswith(".job.pdf")]
    if not pdfs:
        sys.exit(f"{queue} left no PDF in {folder} (found: {' '.join(results) or 'nothing'})")
    if texts is not None:
        texts.append(has_text(os.path.join(folder, pdfs[0])))
    leftovers.clear(folder)
    return elapsed


def r3817_queue(args, account, leftovers):
    """R3817's output printer for the account; answers the queue and its output folder."""
    queue = f"r3817-bench-{os.getpid()}"
    for installed in PRINTER_SUPPORT:
        leftovers.track(installed)
    leftovers.queues.append(queue)
    if not run_quietly(os.path.join(ROOT, "scripts", "install-printer"), queue, args.program) \
            or not run_quietly("lpadmin", "-p", queue, "-o", ABORT_FAILED_JOBS):
        sys.exit("could not install R3817's output printer")
    user = os.path.join(account.pw_dir, "KRV", "USERS", account.pw_name)
    out = os.path.join(user, "VedIdozad")
    leftovers.folder(out, account)
    leftovers.write(os.path.join(user, "krv_uid.dat"), identity(account.pw_name), account)
    leftovers.write(os.path.join(user, "R3817.ini"), settings("PDF", "G3", queue), account)
    return queue, out


def cups_pdf_queue(account, leftovers):
    """A cups-pdf printer; answers the queue and the account's output folder."""
    queue = f"cups-pdf-bench-{os.getpid()}"
    leftovers.queues.append(queue)
    if not run_quietly("lpadmin", "-p", queue, "-E", "-v", "cups-pdf:/", "-P", CUPS_PDF_PPD,
                       "-o", "printer-is-shared=false", "-o", ABORT_FAILED_JOBS):
        sys.exit("could not add the cups-pdf printer")
    out = cups_pdf_folder(account)
    leftovers.folder(out, account)
    return queue, out


def install_cups_pdf():
    """Installs cups-pdf; the queue its installation adds, not there before, goes."""
    queues = subprocess.run(["lpstat", "-e"], capture_output=True, text=True).stdout.split()
    if not run_quietly("apt-get", "install", "-y", "--no-install-recommends", "printer-driver-cups-pdf"):
        sys.exit("could not install printer-driver-cups-pdf")
    for added in set(subprocess.run(["lpstat", "-e"], capture_output=True, text=True).stdout.split()) - set(queues):
        subprocess.run(["lpadmin", "-x", added], capture_output=True)


def print_road(args, work):
    if args.install_cups_pdf and os.geteuid() == 0 and not os.access(CUPS_PDF_BACKEND, os.F_OK):
        install_cups_pdf()
    if (reason := print_road_unavailable(args.program)) is not None:
        print(f"\nprint road against cups-pdf: skipped, {reason}")
        return
    account = printing_account()
    leftovers = Leftovers()
    try:
        ours, our_out = r3817_queue(args, account, leftovers)
        theirs, their_out = cups_pdf_queue(account, leftovers)
        # The printing account reads the jobs.
        os.chmod(work, 0o755)
        heading(f"print road: lp as {account.pw_name} to the result PDF, R3817's printer against cups-pdf",
                "cups-pdf", "job", "sent")
        # Per printer and kind of job: whether each result's text could be read.
        texts = {}
        for pages in page_counts(args):
            for kind, job in (("PS", write_job(work, pages)), ("PDF", write_pdf_job(work, pages))):
                theirs_read = texts.setdefault(f"cups-pdf {kind}", [])
                ours_read = texts.setdefault(f"R3817 {kind}", [])
                row(f"{pages} pg", kind, *side_by_side(
                    args.repeat, lambda: printed_in(theirs, job, account, their_out, leftovers, theirs_read),
                    lambda: printed_in(ours, job, account, our_out, leftovers, ours_read)), PRINT_ROAD_BOUNDS[kind])
        print("results whose text pdftotext reads: "
              + ", ".join(f"{name} {sum(read)} of {len(read)}" for name, read in texts.items()))
    finally:
        leftovers.remove()


def write_scanned_job(work, pages):
    """The PostScript job as a fax of page pictures in a PDF, without text."""
    tiff = os.path.join(work, f"scan{pages}.tif")
    job = os.path.join(work, f"scan{pages}.pdf")
    timed(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=tiffg4", "-r200", "-sPAPERSIZE=a4",
           f"-sOutputFile={tiff}", write_job(work, pages)])
    timed(["tiff2pdf", "-o", job, tiff])
    os.remove(tiff)
    return job


def ocr_run(args, env, work, out, job, words):
    """Seconds and peak resident MiB of one print job through R3817, and
    whether its result reads as text."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(job, "rb") as stdin:
        start = time.perf_counter()
        process = subprocess.Popen([args.program, *words], stdin=stdin, env=env, cwd=work,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
    errors = process.stderr.read().decode(errors="replace")
    results = [n for n in visible_files(out) if n.endswith(".PDF")]
    if os.waitstatus_to_exitcode(status) != 0 or not results:
        sys.exit(f"R3817 {' '.join(words)} failed:\n{errors}")
    return elapsed, usage.ru_maxrss / 1024, has_text(os.path.join(out, results[0]))


def ocr(args, work):
    """Text recognition of page pictures: seconds per page over the same job
    without it, at 200 and 300 dpi, and the peak memory of a 50-page job."""
    root = os.path.join(work, "ocr")
    user = prepare_root(root)
    env = environment(root)
    out = os.path.join(user, "VedIdozad")
    write_file(os.path.join(user, "R3817.ini"), settings("PDF", "G3"))
    pages = 3
    job = write_scanned_job(work, pages)
    print(f"\ntext recognition (OCR) of a {pages}-page fax in a PDF, print-job road")
    print(f"{'dpi':>9} {'plain s':>10} {'OCR s':>8} {'s/page':>7} {'text':>5}")
    for dpi in (200, 300):
        env["KRV_OCR_RESOLUTION"] = str(dpi)
        plain, ours, read = [], [], False
        for _ in range(args.repeat):
            plain.append(ocr_run(args, env, work, out, job, [])[0])
            seconds, _, read = ocr_run(args, env, work, out, job, ["OCR"])
            ours.append(seconds)
        per_page = (statistics.median(ours) - statistics.median(plain)) / pages
        print(f"{dpi:>9} {statistics.median(plain):10.3f} {statistics.median(ours):8.3f} {per_page:7.2f} "
              f"{'yes' if read else 'NO':>5}")
    if args.quick:
        return
    env["KRV_OCR_RESOLUTION"] = "300"
    seconds, peak, read = ocr_run(args, env, work, out, write_scanned_job(work, 50), ["OCR"])
    print(f"50 pages at 300 dpi: {seconds:.1f} s, peak resident memory of R3817 {peak:.1f} MiB, "
          f"text {'yes' if read else 'NO'}")
    shutil.rmtree(out, ignore_errors=True)


def roads(args, work):
    file_road(args, work)
    print_job_road(args, work)


PARTS = {
    "roads": roads,
    "capture": capture,
    "join": join,
    "cups-pdf": print_road,
    "ocr": ocr,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--big-mb", type=int, default=1024)
    parser.add_argument("--capture-repeat", type=int, default=3)
    parser.add_argument("--quick", action="store_true", help="only 1-page jobs, no joins")
    parser.add_argument("--only", choices=list(PARTS), help="run only this part")
    parser.add_argument("--program", default=R3817, help="the R3817 to measure, its tools beside it")
    parser.add_argument("--install-cups-pdf", action="store_true",
                        help="install printer-driver-cups-pdf for the print road when it is missing")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    for program in (args.program, beside(args.program, "r3817-join-parts")):
        if not os.access(program, os.X_OK):
            sys.exit(f"build first: {program} is missing")
    chosen = [args.only] if args.only else [p for p in PARTS if not (args.quick and p == "join")]
    with tempfile.TemporaryDirectory() as work:
        for part in chosen:
            PARTS[part](args, work)


if __name__ == "__main__":
    main()
