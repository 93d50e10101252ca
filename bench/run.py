#!/usr/bin/env python3
"""Overhead of R3817 over bare Ghostscript, and its speed and memory while it
stores a large print job.

Converts the same PostScript with `R3817` (a print job on standard input) and
with the bare `gs` command line, in one run, and prints the ratio of their
median times for PDF, TIFF G4 and PNG on a 1-page and a 50-page job. Then
streams a print job of 1 GiB through a pipe into `R3817` and, side by side,
into `cat` writing a file followed by `sync` of that file; prints the median
ratio of their speeds (the job counts as stored once its file has its name,
which it gets only once it is on disk) and R3817's peak resident memory.
Then joins 20 and 100 one-page parts, PDF and TIFF, as the last job of a print
does (`r3817-join-parts`, timing the join inside the running program), against
the whole run of `qpdf --empty --pages` and `tiffcp`.

Run from the repository after a build (targets R3817 and r3817-join-parts):
    bench/run.py [--repeat N] [--big-mb MB] [--capture-repeat N] [--quick] [--only join] [--program PATH]
--quick runs only the 1-page job and the capture; --only join only the joins.
"""

import argparse
import os
import pwd
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
R3817 = os.path.join(ROOT, "build", "bin", "R3817")
JOIN_PARTS = os.path.join(ROOT, "build", "bin", "r3817-join-parts")
# How often the capture is watched for the stored job's file.
WATCH_SECONDS = 0.002

# name: (Format and Compression lines of the settings file, the bare gs device arguments)
CASES = {
    "PDF": (("PDF", "G3"), ["-sDEVICE=pdfwrite"]),
    "TIF G4": (("TIF", "G4"), ["-sDEVICE=tiffg4", "-r200"]),
    "PNG": (("PNG", "G3"), ["-sDEVICE=pngmono", "-r200"]),
}


def postscript(pages):
    body = ["%!PS-Adobe-3.0", "%%Title: (bench)", f"%%Pages: {pages}", "%%EndComments"]
    for n in range(1, pages + 1):
        body += [f"%%Page: {n} {n}", "/Helvetica findfont 18 scalefont setfont"]
        for line in range(40):
            body.append(f"72 {760 - line * 17} moveto (Page {n} line {line}: the quick brown fox jumps) show")
        body.append("showpage")
    body.append("%%EOF")
    return ("\n".join(body) + "\n").encode()


def prepare_root(root):
    login = pwd.getpwuid(os.geteuid()).pw_name or "ZZZ"
    user = os.path.join(root, "USERS", login)
    os.makedirs(user, exist_ok=True)
    with open(os.path.join(user, "krv_uid.dat"), "wb") as f:
        f.write(b"bench\r\n" + login.encode() + b"\r\n001\r\n\r\n\r\n\r\n\r\n")
    return user


def environment(root):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["KRV_ROOT"] = root
    return env


def timed(command, stdin_path, env, cwd):
    with open(stdin_path, "rb") as job:
        start = time.perf_counter()
        done = subprocess.run(command, stdin=job, env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{done.stderr.decode(errors='replace')}")
    return elapsed


def write_settings(user, fmt, compression):
    lines = [""] * 24
    lines[1], lines[2], lines[3], lines[4], lines[5] = "自動", fmt, compression, "200", "mono"
    with open(os.path.join(user, "R3817.ini"), "wb") as f:
        f.write("\r\n".join(lines).encode("cp932"))


def compare(args, work):
    root = os.path.join(work, "root")
    user = prepare_root(root)
    env = environment(root)
    out = os.path.join(user, "VedIdozad")
    print(f"{'job':>9} {'format':>6} {'gs s':>8} {'R3817 s':>8} {'ratio':>6}")
    for pages in (1,) if args.quick else (1, 50):
        job = os.path.join(work, f"job{pages}.ps")
        with open(job, "wb") as f:
            f.write(postscript(pages))
        for name, ((fmt, compression), device) in CASES.items():
            write_settings(user, fmt, compression)
            gs_out = os.path.join(work, "gs.out")
            bare = ["gs", "-q", "-dNOPAUSE", "-dBATCH", *device, "-sPAPERSIZE=a4", f"-sOutputFile={gs_out}", job]
            ours = [args.program]
            gs_times, our_times = [], []
            for _ in range(args.repeat):
                gs_times.append(timed(bare, os.devnull, env, work))
                our_times.append(timed(ours, job, env, work))
                shutil.rmtree(out, ignore_errors=True)
            g, r = statistics.median(gs_times), statistics.median(our_times)
            print(f"{pages:>5} pg {name:>6} {g:8.3f} {r:8.3f} {r / g:6.2f}")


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


def first_visible_file(folder):
    names = [n for n in os.listdir(folder) if not n.startswith(".") and n != "PRINT.WTR"]
    return names[0] if names else None


def capture_ours(args, env, work, out):
    """Seconds until the stored job has its name, the stored size, the peak memory in MiB."""
    process = subprocess.Popen([args.program], stdin=subprocess.PIPE, env=env, cwd=work,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.perf_counter()
    stream_job(process, args)
    # The job is stored under a hidden temporary name, renamed once on disk.
    while (stored := first_visible_file(out)) is None and process.poll() is None:
        time.sleep(WATCH_SECONDS)
    elapsed = time.perf_counter() - start
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0 or stored is None:
        sys.exit(f"the capture failed: exit {os.waitstatus_to_exitcode(status)}")
    size = os.path.getsize(os.path.join(out, stored))
    return elapsed, size, usage.ru_maxrss / 1024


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
    print(f"{'capture':>9} {'cat+sync s':>10} {'R3817 s':>8} {'speed ratio':>11} {'peak MiB':>8}")
    for _ in range(args.capture_repeat):
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        # The print-capture file asks for "PS": the job is stored and copied, not rendered.
        with open(os.path.join(out, "PRINT.WTR"), "wb") as f:
            f.write(b"big.PS\nBAT\nPS\n")
        cat_seconds = capture_cat(args, work)
        our_seconds, stored, peak = capture_ours(args, env, work, out)
        if stored != len(BIG_HEADER) + args.big_mb * len(BIG_FILLER) + len(BIG_END):
            sys.exit(f"stored job has {stored} bytes")
        ratios.append(cat_seconds / our_seconds)
        peaks.append(peak)
        print(f"{args.big_mb:>5} MiB {cat_seconds:10.3f} {our_seconds:8.3f} {ratios[-1]:11.2f} {peak:8.1f}")
    shutil.rmtree(out, ignore_errors=True)
    print(f"capture speed against cat+sync (median): {statistics.median(ratios):.2f}x, "
          f"peak resident memory of R3817: {max(peaks):.1f} MiB")


def one_page_part(work, device, name):
    source = os.path.join(work, "part.ps")
    with open(source, "wb") as f:
        f.write(postscript(1))
    part = os.path.join(work, name)
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", f"-sDEVICE={device}", "-r200", "-sPAPERSIZE=a4",
                    f"-sOutputFile={part}", source], check=True)
    return part


def joined_in(target, parts, work):
    """The seconds R3817's join took, as the driver measured them."""
    done = subprocess.run([JOIN_PARTS, target, *parts], cwd=work, capture_output=True)
    if done.returncode != 0:
        sys.exit(f"failed: {JOIN_PARTS} {target}\n{done.stderr.decode(errors='replace')}")
    return float(done.stdout)


def join(args, work):
    kinds = {
        # name: (a one-page part, the bare command for parts and output)
        "PDF": (one_page_part(work, "pdfwrite", "part.pdf"),
                lambda parts, out: ["qpdf", "--empty", "--pages", *parts, "--", out]),
        "TIF G4": (one_page_part(work, "tiffg4", "part.tif"), lambda parts, out: ["tiffcp", *parts, out]),
    }
    print(f"{'parts':>9} {'format':>6} {'tool s':>8} {'R3817 s':>8} {'ratio':>6}")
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
            bare_times, our_times = [], []
            for _ in range(args.repeat):
                bare_times.append(timed(bare(parts, bare_out), os.devnull, None, work))
                our_times.append(joined_in(our_out, parts, work))
                os.remove(bare_out)
                os.remove(our_out)
            b, r = statistics.median(bare_times), statistics.median(our_times)
            print(f"{count:>9} {name:>6} {b:8.3f} {r:8.3f} {r / b:6.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--big-mb", type=int, default=1024)
    parser.add_argument("--capture-repeat", type=int, default=3)
    parser.add_argument("--quick", action="store_true", help="only the 1-page job and the capture")
    parser.add_argument("--only", choices=["join"], help="run only this part")
    parser.add_argument("--program", default=R3817, help="the R3817 to measure")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    for program in (args.program, JOIN_PARTS):
        if not os.access(program, os.X_OK):
            sys.exit(f"build first: {program} is missing")
    with tempfile.TemporaryDirectory() as work:
        if args.only is None:
            compare(args, work)
            capture(args, work)
        if not args.quick:
            join(args, work)


if __name__ == "__main__":
    main()
