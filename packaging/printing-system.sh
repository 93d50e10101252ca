# shellcheck shell=sh
# What the output printer has in the printing system: the scheduler, the
# queues of the backend "r3817" and our blocks in cupsd.conf. Shared by
# install-printer (which reads this file beside it) and the package's
# maintainer scripts (which have it configured into them, as the package's
# files are gone when postrm runs). POSIX sh: the maintainer scripts run
# under /bin/sh.

cups_config=/etc/cups/cupsd.conf
policy_begin="# BEGIN r3817 policy (scripts/install-printer)"
policy_end="# END r3817 policy"
sharing_begin="# BEGIN r3817 sharing (scripts/install-printer)"
sharing_end="# END r3817 sharing"
# A listener on the loopback address alone keeps the scheduler from
# listening on every address, so it is set aside while a queue is shared.
set_aside=" # set aside by scripts/install-printer while an R3817 queue is shared"
# Follows the last line of cupsd.conf when that had no newline before our
# blocks were added after it; taking the blocks away takes the newline too.
unterminated_marker="# r3817: the line above ended the file without a newline"

scheduler_running() {
    LC_ALL=C lpstat -r 2>/dev/null | grep -q 'scheduler is running'
}

# Waits up to 30 seconds for the scheduler to answer.
wait_for_scheduler() {
    waited=0
    until scheduler_running; do
        [ "$waited" -lt 60 ] || return 1
        waited=$((waited + 1))
        sleep 0.5
    done
}

# True unless policy-rc.d forbids the action $1 on the scheduler's service.
service_action_allowed() {
    allowed=0
    invoke-rc.d --query cups "$1" >/dev/null 2>&1 || allowed=$?
    [ "$allowed" -ne 101 ]
}

# Starts the scheduler through the service manager, as packages start
# services (not in a chroot, not where policy-rc.d forbids it), and waits for
# it; true when it runs.
start_scheduler() {
    scheduler_running && return 0
    if ! ischroot 2>/dev/null && service_action_allowed start; then
        if [ -d /run/systemd/system ]; then
            deb-systemd-invoke start cups.service >/dev/null 2>&1 || true
        elif [ -x /etc/init.d/cups ]; then
            invoke-rc.d cups start >/dev/null 2>&1 || true
        fi
        wait_for_scheduler && return 0
    fi
    scheduler_running
}

# The process of the scheduler named by its own process file, when that is
# a cupsd; never any other cupsd (other schedulers are not ours to signal).
scheduler_process() {
    process=$(cat /run/cups/cupsd.pid 2>/dev/null) || return 1
    case "$process" in
    '' | *[!0-9]*) return 1 ;;
    esac
    [ "$(cat "/proc/$process/comm" 2>/dev/null)" = cupsd ] || return 1
    echo "$process"
}

# Asks the service manager to have the scheduler read its configuration
# again; false where policy-rc.d forbids it (the service manager ends well
# then, so that is asked first) or the service manager did not start it.
reload_through_service_manager() {
    service_action_allowed reload || return 1
    if [ -d /run/systemd/system ]; then
        deb-systemd-invoke reload cups.service >/dev/null 2>&1
    else
        [ -x /etc/init.d/cups ] && invoke-rc.d cups reload >/dev/null 2>&1
    fi
}

# Makes a running scheduler read cupsd.conf again, through the service
# manager where it may, else by a hang-up signal to the scheduler of the
# process file, and waits for it to answer again.
reload_scheduler() {
    scheduler_running || return 0
    if ! reload_through_service_manager; then
        if ! process=$(scheduler_process); then
            echo "r3817: the CUPS scheduler could not be reloaded (the service manager may not, and /run/cups/cupsd.pid names no cupsd); reload it by hand" >&2
            return 1
        fi
        kill -HUP "$process"
    fi
    # The scheduler answers again once it has read its configuration.
    sleep 1
    wait_for_scheduler
}

# The device of the queue $1; nothing when there is no such queue.
queue_device() {
    LC_ALL=C lpstat -v "$1" 2>/dev/null | sed -n 's/^device for [^:]*: //p'
}

# The queues whose jobs go to R3817, one a line.
output_queues() {
    LC_ALL=C lpstat -v 2>/dev/null | sed -n 's/^device for \([^:]*\): r3817:.*/\1/p'
}

# cupsd.conf as it would be without anything of ours, byte for byte.
config_without_ours() {
    unterminated=0
    [ ! -s "$cups_config" ] || [ -z "$(tail -c 1 "$cups_config")" ] || unterminated=1
    awk -v policy_begin="$policy_begin" -v policy_end="$policy_end" -v sharing_begin="$sharing_begin" \
        -v sharing_end="$sharing_end" -v aside="$set_aside" -v marker="$unterminated_marker" \
        -v unterminated="$unterminated" '
        BEGIN { cut = -1 }
        $0 == policy_begin || $0 == sharing_begin { skip = 1 }
        !skip && $0 == marker { cut = kept; next }
        !skip {
            if (substr($0, 1, 1) == "#" && substr($0, length($0) - length(aside) + 1) == aside)
                $0 = substr($0, 2, length($0) - length(aside) - 1)
            line[++kept] = $0
            last = NR
        }
        $0 == policy_end || $0 == sharing_end { skip = 0 }
        END {
            # No newline after the last line where the file had none.
            final = (cut == kept || (unterminated && last == NR)) ? "" : "\n"
            for (i = 1; i <= kept; i++)
                printf "%s%s", line[i], i < kept ? "\n" : final
        }' "$cups_config"
}

# Starts the text of our blocks after the file $1 (the rest of cupsd.conf):
# on a line of their own, which the marker remembers when it was not.
open_for_blocks() {
    if [ -s "$1" ] && [ -n "$(tail -c 1 "$1")" ]; then
        printf '\n%s\n' "$unterminated_marker" >>"$1"
    fi
}

# Puts the file $1 (in /etc/cups) in place of cupsd.conf, with its owner and
# mode, and reloads the scheduler; leaves all as it is when they are alike.
replace_config() {
    if cmp -s "$1" "$cups_config"; then
        rm -f "$1"
        return 0
    fi
    chmod --reference="$cups_config" "$1"
    chown --reference="$cups_config" "$1"
    mv "$1" "$cups_config"
    reload_scheduler
}

# Removes every queue whose jobs go to R3817 (they lead to a backend that is
# being removed), then our blocks in cupsd.conf; false when a queue is left.
remove_output_printer() {
    for name in $(output_queues); do
        lpadmin -x "$name" || echo "r3817: the printer $name could not be removed" >&2
    done
    [ -z "$(output_queues)" ] || return 1
    remove_our_blocks
}

# Takes our blocks out of cupsd.conf, where there is one.
remove_our_blocks() {
    [ -f "$cups_config" ] || return 0
    without=$(mktemp "$cups_config.XXXXXX")
    config_without_ours >"$without"
    replace_config "$without"
}

# The queues of printers.conf whose device is r3817: (read while the
# scheduler does not run), separated by spaces.
configured_output_queues() {
    awk '/^<(Default)?Printer / { name = substr($2, 1, length($2) - 1) }
        /^DeviceURI r3817:/ { printf "%s%s", sep, name; sep = " " }' /etc/cups/printers.conf 2>/dev/null
}
