#!/bin/sh
# Runs inside the guest (chrooted into this machine's root over 9p): mounts
# each stick as a desktop's automounter would, runs wormsweep and plugwatch on
# them, and writes one line per check to $out/results ("ok CASE" or
# "FAIL CASE: why"). The sticks are left unmounted for vm.py to read back.
out=$1
. "$out/env"
results=$out/results
: >"$results"
export HOME=/run/home XDG_RUNTIME_DIR=/run/user TMPDIR=/run/tmp LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export QT_QPA_PLATFORM=offscreen STICKGUARD_NO_JOURNAL=1
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" /run/media/sg
chmod 700 "$XDG_RUNTIME_DIR"
wormsweep=$SG_BUILD/cleaner/wormsweep
plugwatch=$SG_BUILD/monitor/plugwatch
media=/run/media/sg

check() { # CASE WHAT CONDITION...
    check_case=$1 check_what=$2
    shift 2
    if "$@"; then echo "ok $check_case: $check_what" >>"$results"; else
        echo "FAIL $check_case: $check_what" >>"$results"
        echo "FAIL $check_case: $check_what"
    fi
}
info() { echo "info $*" >>"$results"; }
stage() { info "$(cut -d' ' -f1 /proc/uptime) s: $*"; }
has() { grep -qxF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }
disk() { # the virtio disk with this serial
    for d in /sys/block/vd*; do
        [ "$(cat "$d/serial")" = "$1" ] && echo "/dev/${d##*/}"
    done
}
# Mounts as udisks2 does for a desktop session.
mount_stick() { # SERIAL-or-DEVICE FS DIR [OPTIONS]
    dev=$1
    case $dev in /dev/*) ;; *) dev=$(disk "$1") ;; esac
    mkdir -p "$3"
    case $2 in
    vfat) opts=${4-shortname=mixed,utf8=1} ;;
    exfat) opts=iocharset=utf8 ;;
    ntfs3) opts= ;;
    esac
    check mount "$2 on $3" mount -t "$2" ${opts:+-o "$opts"} "$dev" "$3"
}
attr() { python3 "$SG_TOOLS/stickattr.py" "$@"; }
uptime_s() { read -r up _ </proc/uptime && echo "${up%.*}"; }
until_true() { # SECONDS COMMAND...: polls the command for that long
    until_end=$(($(uptime_s) + $1))
    shift
    until "$@"; do
        [ "$(uptime_s)" -ge $until_end ] && return 1
        sleep 0.25
    done
}
copy() { head -c "${2:-45056}" /dev/zero >"$1"; } # a worm copy, or a longer file
pair() { # DIR NAME [COPY NAME]: a folder and its copy beside it
    mkdir "$1/$2" && copy "$1/${3:-$2.exe}"
}
sweep_line() { echo "查找到病毒Worm.Floder.a $1已清除"; }
status_line() { echo "查找到被病毒隐藏的文件夹$1$2"; }

# --- wormsweep on FAT32, exFAT and NTFS -------------------------------------------
stage wormsweep
fat=$media/FATSWEEP cp=$media/FATCP ex=$media/EXSWEEP nt=$media/NTSWEEP
mount_stick fatsweep vfat "$fat"
for name in Photos 照片 Фото صور Ünïcødé; do pair "$fat" "$name"; done
mkdir "$fat/Longer" && copy "$fat/Longer.exe" 45057
# FAT finds names without regard to case: this copy goes with its folder.
pair "$fat" CaseDiff casediff.exe
attr ioctl set 0x16 "$fat/Photos" "$fat/照片" "$fat/Фото" "$fat/صور" "$fat/Ünïcødé" \
    "$fat/Longer" "$fat/CaseDiff"
check fat32-sweep "hidden+system folder reads 0x16" [ "$(attr ioctl get "$fat/Photos")" = 0x16 ]

# The kernel's default options for vfat (codepage 437) rather than udisks2's.
mount_stick fatcp vfat "$cp" ""
for name in Photos Café 照片; do pair "$cp" "$name"; done
attr ioctl set 0x06 "$cp/Photos" "$cp/Café" "$cp/照片"

# exFAT: the folders are hidden on the unmounted volume itself, which every
# kernel can do (6.1's driver cannot hide or show them while mounted).
mount_stick exsweep exfat "$ex"
pair "$ex" Photos && pair "$ex" 照片
umount "$ex"
attr exfat set "$(disk exsweep)" 0x16 Photos 照片
mount_stick exsweep exfat "$ex"
info "exfat ioctl on $SG_KERNEL: $(attr ioctl get "$ex/Photos")"

if [ "$SG_KERNEL" = 6.12 ]; then
    mount_stick ntsweep ntfs3 "$nt"
    pair "$nt" Photos && pair "$nt" 照片
    # What ntfs3 offers for a folder's attributes, then hidden+system set.
    python3 -c 'import os, sys
for n in ("system.dos_attrib", "system.ntfs_attrib", "system.ntfs_attrib_be"):
    try:
        print(f"info ntfs3 {n} of a folder: {os.getxattr(sys.argv[1], n).hex()}")
    except OSError as e:
        print(f"info ntfs3 {n}: {e.strerror}")
for p in sys.argv[1:]:
    v = int.from_bytes(os.getxattr(p, "system.ntfs_attrib"), "little") | 0x06
    os.setxattr(p, "system.ntfs_attrib", v.to_bytes(4, "little"))' "$nt/Photos" "$nt/照片" >>"$results"
fi

stage wormsweep runs
$wormsweep --headless >"$out/wormsweep.txt" 2>&1
stage wormsweep ran
ws=$out/wormsweep.txt
for name in Photos 照片 Фото صور Ünïcødé; do
    check fat32-sweep "$name removed" has "$ws" "$(sweep_line "$fat/$name.exe")"
    check fat32-sweep "$name restored" has "$ws" "$(status_line "$fat/$name" 已恢复)"
done
check fat32-sweep "a copy named in another case" has "$ws" "$(sweep_line "$fat/CaseDiff.exe")"
check fat32-sweep "a longer file is left" lacks "$ws" "$fat/Longer"
for name in Photos 照片 Café; do
    check fat32-default-codepage "$name" has "$ws" "$(status_line "$cp/$name" 已恢复)"
done
if [ "$SG_KERNEL" = 6.12 ]; then
    ex_outcome=已恢复
    for name in Photos 照片; do
        check ntfs3-sweep "$name removed" has "$ws" "$(sweep_line "$nt/$name.exe")"
        check ntfs3-sweep "$name restored" has "$ws" "$(status_line "$nt/$name" 已恢复)"
    done
else
    ex_outcome=恢复失败
fi
for name in Photos 照片; do
    check exfat-sweep "$name removed" has "$ws" "$(sweep_line "$ex/$name.exe")"
    check exfat-sweep "$name $ex_outcome" has "$ws" "$(status_line "$ex/$name" $ex_outcome)"
done
umount "$fat" "$cp" "$ex"
[ "$SG_KERNEL" = 6.12 ] && umount "$nt"

# --- plugwatch's purge on FAT32 and exFAT -------------------------------------------
stage purge
fp=$media/FATPURGE xp=$media/EXPURGE
mount_stick fatpurge vfat "$fp"
mount_stick expurge exfat "$xp"
for d in "$fp" "$xp"; do
    echo keep >"$d/keep.txt"
    copy "$d/Keep Me.exe" 100
done
# A read-only program file: made so on the unmounted exFAT volume.
scenario_ro() { # DIR
    printf '[AutoRun]\r\nshellexecute=ro.exe\r\n' >"$1/Autorun.Inf"
    copy "$1/ro.exe" 100
}
scenario_ro "$fp"
attr ioctl set 0x01 "$fp/ro.exe"
check fat32-purge "the program is read-only" [ "$(attr ioctl get "$fp/ro.exe")" = 0x01 ]
scenario_ro "$xp"
umount "$xp"
attr exfat set "$(disk expurge)" 0x01 ro.exe
mount_stick expurge exfat "$xp"

"$plugwatch" --headless --only-given-roots --removable "$fp" --removable "$xp" >"$out/plugwatch.txt" 2>&1 &
watcher=$!
# Waits until none of the named files is left on the stick.
none_left() { # DIR NAME...
    dir=$1
    shift
    for n in "$@"; do [ -e "$dir/$n" ] && return 1; done
    return 0
}
gone() { until_true 15 none_left "$@"; }
purge() { # CASE WHAT DIR AUTORUN-NAME LINE PROGRAM-NAME [FILE-AS-NAMED-ON-DISK]
    printf '[autorun]\r\n%s\r\n' "$5" >"$3/$4"
    copy "$3/${7:-$6}" 100
    check "$1" "$2" gone "$3" "$4" "${7:-$6}"
}
for d in "$fp" "$xp"; do
    case $d in "$fp") c=fat32-purge ;; *) c=exfat-purge ;; esac
    check $c "read-only program" gone "$d" Autorun.Inf ro.exe
    purge $c "AUTORUN.INF, program in another case" "$d" AUTORUN.INF open=virus.exe VIRUS.EXE
    purge $c "trailing blanks and dots" "$d" autorun.inf "open=trail.exe . " trail.exe
    purge $c "shellexecute" "$d" autorun.INF "shellexecute=run.exe" run.exe
done
# The stick's home system starts the file an 8.3 alias names.
purge fat32-purge "8.3 alias" "$fp" autorun.inf open=SETUPP~1.EXE "Setup Program.exe"
for d in "$fp" "$xp"; do
    check purge "files not named are left on $d" [ -e "$d/keep.txt" -a -e "$d/Keep Me.exe" ]
done
kill $watcher
wait $watcher

stage folder index
info "FAT32 root folder times (modified, changed): $(stat -c '%Y %Z' "$fp")"
# A copy made in the same 2-second FAT tick as the listing before it.
tick() {
    STICKGUARD_TICK_DIR=$fp "$SG_BUILD/tests/host/host_rooted_fs_test" \
        --gtest_filter='FolderIndexTickOnStick.OnTheGivenFolder' >"$out/tick.txt" 2>&1 &&
        lacks "$out/tick.txt" SKIPPED
}
check fat32-folder-index "a copy made in the listing's tick is found" tick
rm -f "$fp"/copy*.exe "$fp"/COPY*.EXE
umount "$fp" "$xp"

# --- a USB stick plugged into the running kernel ------------------------------------
# The host plugs the stick into the xHCI controller when asked on the console.
request() { echo "sg-request: $1" >/dev/console; }
usb_disk() { for d in /sys/block/sd*; do [ -e "$d" ] && echo "$d"; done; }
no_usb_disk() {
    for d in /sys/block/sd*; do [ -e "$d" ] && return 1; done
    return 0
}
stage usb
fixed=$media/FIXED usb=$media/USB
mount_stick fixed vfat "$fixed"
printf '[autorun]\r\nopen=virus.exe\r\n' >"$fixed/autorun.inf"
copy "$fixed/virus.exe" 100
pw=$out/usb.txt
"$plugwatch" --headless >"$pw" 2>&1 &
watcher=$!
sleep 3
check usb-hotplug "a virtio disk is never announced" lacks "$pw" 存在移动设备
stage usb plug requested
request plug
until_true 30 eval '! no_usb_disk'
sd=$(usb_disk)
stage usb plugged
on_usb() { case $(readlink -f "$sd") in */usb*) true ;; *) false ;; esac; }
check usb-hotplug "the stick sits on the USB bus" on_usb
mount_stick "/dev/${sd##*/}" vfat "$usb"
check usb-hotplug "announced" until_true 20 grep -q 存在移动设备,监控已开启 "$pw"
check usb-hotplug "autorun.inf and its program purged" \
    until_true 20 test ! -e "$usb/autorun.inf" -a ! -e "$usb/virus.exe"
stage usb purged
# A stick must come out cleanly while plugwatch watches it: a pass holds
# the root only for a moment.
sync
check usb-hotplug "unmounted while plugwatch runs" until_true 10 umount "$usb"
mountpoint -q "$usb" && umount -l "$usb"
request unplug
check usb-hotplug "unplugged" until_true 30 no_usb_disk
check usb-hotplug "the removal is announced" until_true 20 grep -q 移动设备被拔出,监控已关闭 "$pw"
stage usb removal announced
kill $watcher
wait $watcher
check usb-hotplug "the fixed disk is left alone" \
    [ -e "$fixed/autorun.inf" -a -e "$fixed/virus.exe" ]
check usb-hotplug "no line about the fixed disk" lacks "$pw" "$fixed"
umount "$fixed"
stage done
exit 0
