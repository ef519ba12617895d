#!/usr/bin/env python3
"""Runs the programs on real sticks under one of Debian's own kernels.

  vm.py KERNEL BUILD_DIR   (KERNEL is 6.1 or 6.12)

The kernel package is picked with apt-cache (6.1: the one linux-image-amd64
depends on; 6.12: the newest 6.12.*+deb12), fetched with apt-get download and
unpacked into BUILD_DIR/vm-cache. The guest boots under QEMU from a busybox
initramfs, mounts this machine's root over virtio-9p, chroots there and runs
guest.sh, which works on the stick images given as virtio disks (and a USB stick
plugged in while it runs). After the guest powers off, the images are read back
from outside: mtools for FAT, the exFAT entries themselves, ntfs-3g's tools.

Exit status: 0 all cases passed, 1 a case failed, 77 the guest could not be had
(a missing tool, no kernel package, no boot): the test is skipped, not passed.
"""
import glob
import json
import lzma
import os
import re
import shutil
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
WORM_COPY = 45056
BOOT_TIMEOUT = 480  # the whole guest run, boot included
sys.path.insert(0, HERE)
import stickattr  # noqa: E402

# The modules the guest loads (with what they depend on), where the kernel
# has them as modules rather than built in.
WANTED_MODULES = [
    "virtio_pci", "virtio_blk", "9pnet_virtio", "9p",
    "nls_cp437", "nls_ascii", "nls_iso8859_1", "nls_utf8", "vfat", "exfat", "ntfs3",
    "xhci_pci", "usb_storage", "sd_mod",
]
# Algorithms that a module asks the crypto layer for and that modprobe would
# load for it: insmod does not, so they go first.
EXTRA_PREREQUISITES = {
    "crc_t10dif": ["crct10dif_generic"],
    "crc64_rocksoft": ["crc64_rocksoft_generic"],
}


class Skip(Exception):
    pass


def log(text):
    print(text, flush=True)


def run(args, **kwargs):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, **kwargs)


def need_tools():
    missing = [tool for tool in ("qemu-system-x86_64", "apt-cache", "apt-get", "dpkg-deb",
                                 "cpio", "zstd", "mkfs.vfat", "mkfs.exfat", "mkntfs", "mdir",
                                 "mattrib", "ntfsinfo", "ntfsls")
               if not shutil.which(tool)]
    if not os.path.exists("/bin/busybox"):
        missing.append("busybox-static")
    if missing:
        raise Skip("missing: " + " ".join(missing) + " (scripts/setup.sh installs them)")


# --- the kernel -----------------------------------------------------------

def kernel_package(kernel):
    try:
        if kernel == "6.1":
            out = run(["apt-cache", "depends", "linux-image-amd64"]).stdout
            names = re.findall(r"Depends: (linux-image-6\.1\.\S+-amd64)\b", out)
        else:
            out = run(["apt-cache", "search", "--names-only",
                       r"^linux-image-6\.12\.[0-9]+\+deb12-amd64$"]).stdout
            names = sorted((line.split()[0] for line in out.splitlines() if line.strip()),
                           key=lambda n: [int(x) for x in re.findall(r"\d+", n)])
    except (subprocess.CalledProcessError, OSError) as error:
        raise Skip(f"apt-cache failed: {error}")
    if not names:
        raise Skip(f"no {kernel} kernel package known to apt (apt-get update?)")
    return names[-1]


def fetch_kernel(package, cache):
    tree = os.path.join(cache, package)
    if not os.path.exists(os.path.join(tree, ".unpacked")):
        shutil.rmtree(tree, ignore_errors=True)
        download = os.path.join(cache, "download-" + package)
        shutil.rmtree(download, ignore_errors=True)
        os.makedirs(download)
        try:
            run(["apt-get", "download", "-q", package], cwd=download)
            deb = glob.glob(os.path.join(download, "*.deb"))[0]
            run(["dpkg-deb", "-x", deb, tree])
        except (subprocess.CalledProcessError, IndexError) as error:
            shutil.rmtree(tree, ignore_errors=True)
            raise Skip(f"could not download {package}: {getattr(error, 'stderr', error)}")
        finally:
            shutil.rmtree(download, ignore_errors=True)
        open(os.path.join(tree, ".unpacked"), "w").close()
    vmlinuz = glob.glob(os.path.join(tree, "boot", "vmlinuz-*"))
    modules = glob.glob(os.path.join(tree, "lib", "modules", "*"))
    if not vmlinuz or not modules:
        raise Skip(f"{package} holds no kernel")
    return unpacked_kernel(vmlinuz[0]), modules[0]


def unpacked_kernel(vmlinuz):
    """The kernel's ELF image out of its compressed boot image, cached beside it.

    Under TCG the boot stub's own decompression costs half a minute; QEMU
    starts the ELF image directly through its PVH entry."""
    elf = vmlinuz + ".elf"
    if os.path.exists(elf):
        return elf
    with open(vmlinuz, "rb") as file:
        data = file.read()
    found = b""
    for magic in (b"\xfd7zXZ\x00", b"\x28\xb5\x2f\xfd"):  # xz (6.1), zstd (6.12)
        start = data.find(magic)
        while start >= 0 and found[:4] != b"\x7fELF":
            if magic.startswith(b"\xfd"):
                try:
                    found = lzma.LZMADecompressor().decompress(data[start:])
                except lzma.LZMAError:
                    found = b""
            else:
                found = subprocess.run(["zstd", "-dcq"], input=data[start:],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
            start = data.find(magic, start + 1)
        if found[:4] == b"\x7fELF":
            with open(elf + ".part", "wb") as file:
                file.write(found)
            os.rename(elf + ".part", elf)
            return elf
    return vmlinuz  # the boot stub unpacks it, slowly


def module_name(path):
    return re.sub(r"\.ko(\.xz)?$", "", os.path.basename(path)).replace("-", "_")


def module_bytes(path):
    with open(path, "rb") as file:
        data = file.read()
    return lzma.decompress(data) if path.endswith(".xz") else data


def modinfo(data, key):
    found = re.search(rb"\x00" + key + rb"=([^\x00]*)", data)
    return found.group(1).decode() if found else ""


def module_order(modules_dir):
    """The modules to insmod, each after the ones it needs: name -> bytes."""
    paths = {module_name(p): p for p in glob.glob(os.path.join(modules_dir, "kernel", "**",
                                                               "*.ko*"), recursive=True)}
    ordered = {}

    def visit(name, seen):
        name = name.replace("-", "_")
        if name in ordered or name in seen or name not in paths:
            return  # loaded, a cycle, or built in
        seen.add(name)
        data = module_bytes(paths[name])
        needs = [n for n in modinfo(data, b"depends").split(",") if n]
        needs += EXTRA_PREREQUISITES.get(name, [])
        for soft in re.findall(r"pre:\s*([\w\- ]+)", modinfo(data, b"softdep")):
            needs += soft.split()
        for need in needs:
            visit(need, seen)
        ordered[name] = data

    for name in WANTED_MODULES:
        visit(name, set())
    return ordered


INIT = r"""#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mkdir -p /proc /sys /dev /newroot
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
for m in $(cat /modules); do insmod /lib/m/$m.ko 2>/dev/null || echo "sg-init: insmod $m failed"; done
arg() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" /proc/cmdline; }
out=$(arg sg.out)
script=$(arg sg.script)
if ! mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=loose hostroot /newroot; then
    echo "sg-init: no 9p root"; poweroff -f
fi
mount -t proc proc /newroot/proc
mount -t sysfs sysfs /newroot/sys
mount -t devtmpfs devtmpfs /newroot/dev
mkdir -p /newroot/dev/shm /newroot/dev/pts
mount -t tmpfs tmpfs /newroot/dev/shm
mount -t tmpfs tmpfs /newroot/run
echo "sg-init: running $script"
chroot /newroot /bin/sh "$script" "$out" >/dev/console 2>&1
echo $? > "/newroot$out/status"
sync
echo "sg-init: done"
poweroff -f
"""


def build_initramfs(modules_dir, work):
    root = os.path.join(work, "initramfs")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "bin"))
    os.makedirs(os.path.join(root, "lib", "m"))
    shutil.copy("/bin/busybox", os.path.join(root, "bin", "busybox"))
    order = module_order(modules_dir)
    for name, data in order.items():
        with open(os.path.join(root, "lib", "m", name + ".ko"), "wb") as file:
            file.write(data)
    with open(os.path.join(root, "modules"), "w") as file:
        file.write("\n".join(order) + "\n")
    with open(os.path.join(root, "init"), "w") as file:
        file.write(INIT)
    os.chmod(os.path.join(root, "init"), 0o755)
    image = os.path.join(work, "initramfs.cpio")
    names = subprocess.run(["find", "."], cwd=root, check=True, stdout=subprocess.PIPE).stdout
    with open(image, "wb") as file:
        subprocess.run(["cpio", "-o", "-H", "newc", "--quiet"], cwd=root, input=names,
                       stdout=file, check=True)
    return image, list(order)


# --- the sticks -----------------------------------------------------------

def make_image(path, kind, size_mb):
    with open(path, "wb") as file:
        file.truncate(size_mb << 20)
    if kind == "fat32":
        run(["mkfs.vfat", "-F", "32", "-s", "1", "-n", "STICK", path])
    elif kind == "exfat":
        run(["mkfs.exfat", "-n", "STICK", path])
    elif kind == "ntfs":
        run(["mkntfs", "-F", "-Q", "-q", "-L", "STICK", path])


# Each disk: serial (how the guest finds it), filesystem, size in MiB, and
# whether this kernel gets it.
def disks_for(kernel):
    disks = [("fatsweep", "fat32", 40), ("fatcp", "fat32", 40), ("exsweep", "exfat", 8),
             ("fatpurge", "fat32", 40), ("expurge", "exfat", 8), ("fixed", "fat32", 40)]
    if kernel == "6.12":
        disks.append(("ntsweep", "ntfs", 16))
    return disks


# --- the guest ------------------------------------------------------------

class Qmp:
    def __init__(self, path, deadline):
        while True:
            try:
                self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.sock.connect(path)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise Skip("QEMU's monitor socket never appeared")
                time.sleep(0.1)
        self.file = self.sock.makefile("rw")
        self.file.readline()  # greeting
        self.execute("qmp_capabilities")

    def execute(self, command, **arguments):
        self.file.write(json.dumps({"execute": command, "arguments": arguments}) + "\n")
        self.file.flush()
        while True:
            reply = json.loads(self.file.readline())
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                raise RuntimeError(f"{command}: {reply['error']}")


def accelerator():
    # KVM only when asked for: on these machines /dev/kvm opens and the guest
    # then hangs at boot, while TCG boots every time.
    if os.environ.get("STICKGUARD_VM_KVM") == "1" and os.access("/dev/kvm", os.R_OK | os.W_OK):
        return ["-accel", "kvm", "-cpu", "host"]
    return ["-accel", "tcg"]


def boot(kernel, vmlinuz, initramfs, work, disks, build_dir):
    out = os.path.join(work, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(os.path.join(out, "env"), "w") as file:
        file.write(f"SG_KERNEL={kernel}\nSG_BUILD={os.path.abspath(build_dir)}\n"
                   f"SG_TOOLS={HERE}\n")
    console = os.path.join(work, "console.log")
    qmp_path = os.path.join(work, "qmp.sock")
    for path in (console, qmp_path):
        if os.path.exists(path):
            os.unlink(path)
    args = ["qemu-system-x86_64", *accelerator(), "-machine", "q35", "-m", "1536", "-smp", "1",
            "-nographic", "-no-reboot", "-nodefaults", "-kernel", vmlinuz, "-initrd", initramfs,
            "-append", f"console=ttyS0 quiet loglevel=3 panic=-1 rdinit=/init "
                       f"sg.out={out} sg.script={os.path.join(HERE, 'guest.sh')}",
            "-serial", f"file:{console}", "-qmp", f"unix:{qmp_path},server=on,wait=off",
            "-virtfs", "local,path=/,mount_tag=hostroot,security_model=passthrough,multidevs=remap,id=hostroot",
            "-device", "qemu-xhci,id=xhci",
            "-drive", f"if=none,id=usbstick,format=raw,file={os.path.join(work, 'usb.img')}"]
    for serial, _, _ in disks:
        args += ["-drive", f"if=none,id={serial},format=raw,file={os.path.join(work, serial)}.img",
                 "-device", f"virtio-blk-pci,drive={serial},serial={serial}"]
    started = time.monotonic()
    deadline = started + BOOT_TIMEOUT
    qemu = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    try:
        qmp = Qmp(qmp_path, started + 30)
        handled = 0
        while qemu.poll() is None:
            if time.monotonic() > deadline:
                log(f"the guest did not finish within {BOOT_TIMEOUT} s")
                break
            requests = re.findall(r"sg-request: (\w+)", read_text(console))
            for request in requests[handled:]:
                serve(qmp, request)
            handled = len(requests)
            time.sleep(0.2)
    finally:
        if qemu.poll() is None:
            qemu.kill()
        qemu.wait()
    log(f"guest ran {time.monotonic() - started:.1f} s")
    return out, console, qemu.stdout.read()


def serve(qmp, request):
    if request == "plug":
        qmp.execute("device_add", driver="usb-storage", bus="xhci.0", drive="usbstick",
                    id="stick", removable=True)
    elif request == "unplug":
        qmp.execute("device_del", id="stick")


def read_text(path):
    try:
        with open(path, errors="replace") as file:
            return file.read()
    except FileNotFoundError:
        return ""


# --- reading the sticks back from outside ------------------------------------

def mtools(command, image, *args):
    env = dict(os.environ, LC_ALL="C.UTF-8", MTOOLS_SKIP_CHECK="1")
    result = subprocess.run([command, "-i", image, *args], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=env)
    return result.returncode, result.stdout + result.stderr


def fat_names(image):
    """The long names of the root folder, as mtools lists them."""
    _, out = mtools("mdir", image, "-a", "-b", "::/")
    return {line.rstrip("/").split("/")[-1] for line in out.splitlines() if line.startswith("::/")}


def fat_attributes(image, name):
    """The attribute letters mattrib shows for a root entry (A, R, S, H)."""
    code, out = mtools("mattrib", image, "::/" + name)
    if code != 0 or "::/" not in out:
        return None
    return set("".join(out.split("::/")[0].split()))


def ntfs_attributes(image, name):
    result = subprocess.run(["ntfsinfo", "-F", "/" + name, image], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        return None
    flags = re.findall(r"File attributes:\s*(.*)", result.stdout)
    return set(flags[0].split()) if flags else set()


def ntfs_names(image):
    result = subprocess.run(["ntfsls", "-a", "-f", image], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    return set(result.stdout.splitlines())


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, case, condition, text):
        if not condition:
            self.failures.append(f"{case}: {text}")


def check_outside(kernel, work, checks):
    """What each case left on its stick, read without the guest's drivers."""
    img = lambda serial: os.path.join(work, serial + ".img")  # noqa: E731
    hs = {"H", "S"}

    # wormsweep on FAT32: each pair's copy gone, the folder shown again; the
    # one-byte-longer copy and its hidden folder are left as they were.
    names = fat_names(img("fatsweep"))
    for folder in ("Photos", "照片", "Фото", "صور", "Ünïcødé", "CaseDiff"):
        checks.expect("fat32-sweep", folder in names, f"folder {folder} missing: {sorted(names)}")
        checks.expect("fat32-sweep", not (fat_attributes(img("fatsweep"), folder) or set()) & hs,
                      f"{folder} still hidden: {fat_attributes(img('fatsweep'), folder)}")
        checks.expect("fat32-sweep", not {n for n in names if n.lower() == folder.lower() + ".exe"},
                      f"copy of {folder} still there")
    checks.expect("fat32-sweep", "Longer.exe" in names, "Longer.exe was deleted")
    checks.expect("fat32-sweep", fat_attributes(img("fatsweep"), "Longer") == {"H", "S"},
                  f"Longer changed: {fat_attributes(img('fatsweep'), 'Longer')}")

    names = fat_names(img("fatcp"))
    for folder in ("Photos", "Café", "照片"):
        checks.expect("fat32-default-codepage", folder in names and not {
            n for n in names if n.lower() == folder.lower() + ".exe"} and not (
            fat_attributes(img("fatcp"), folder) or set()) & hs,
            f"{folder}: names {sorted(names)}, attributes {fat_attributes(img('fatcp'), folder)}")

    # exFAT: restored where the kernel has the ioctls; elsewhere the copy is
    # deleted and the folder is left hidden, as it was.
    root = stickattr.ExfatRoot(img("exsweep"))
    listed = {name for name, _, _ in root.entries()}
    want = 0x10 if kernel == "6.12" else 0x16
    for folder in ("Photos", "照片"):
        checks.expect("exfat-sweep", folder in listed and folder + ".exe" not in listed,
                      f"{folder}: entries {sorted(listed)}")
        checks.expect("exfat-sweep", folder in listed and root.get(folder) == want,
                      f"{folder} attributes {root.get(folder) if folder in listed else None:#x}, "
                      f"want {want:#x}")

    if kernel == "6.12":
        names = ntfs_names(img("ntsweep"))
        for folder in ("Photos", "照片"):
            attributes = ntfs_attributes(img("ntsweep"), folder)
            checks.expect("ntfs3-sweep", folder in names and folder + ".exe" not in names,
                          f"{folder}: names {sorted(names)}")
            checks.expect("ntfs3-sweep", attributes is not None and not attributes & {
                "HIDDEN", "SYSTEM"}, f"{folder} attributes {attributes}")

    # plugwatch's purge: only the files that were to go are gone.
    names = fat_names(img("fatpurge"))
    checks.expect("fat32-purge", names == {"keep.txt", "Keep Me.exe"},
                  f"left on the stick: {sorted(names)}")
    listed = {name for name, _, _ in stickattr.ExfatRoot(img("expurge")).entries()}
    checks.expect("exfat-purge", listed == {"keep.txt", "Keep Me.exe"},
                  f"left on the stick: {sorted(listed)}")

    # The fixed virtio disk is never swept by plugwatch.
    names = fat_names(img("fixed"))
    checks.expect("usb-hotplug", {"autorun.inf", "virus.exe"} <= names,
                  f"the fixed disk was purged: {sorted(names)}")
    names = fat_names(img("usb"))
    checks.expect("usb-hotplug", not {"autorun.inf", "virus.exe"} & names and "keep.txt" in names,
                  f"the USB stick holds {sorted(names)}")


def main(argv):
    if len(argv) != 3 or argv[1] not in ("6.1", "6.12"):
        print(__doc__, file=sys.stderr)
        return 2
    kernel, build_dir = argv[1], argv[2]
    started = time.monotonic()
    work = os.path.join(os.path.abspath(build_dir), "vm", kernel)
    cache = os.path.join(os.path.abspath(build_dir), "vm-cache")
    os.makedirs(work, exist_ok=True)
    os.makedirs(cache, exist_ok=True)
    try:
        need_tools()
        package = kernel_package(kernel)
        log(f"kernel: {package}")
        vmlinuz, modules_dir = fetch_kernel(package, cache)
        initramfs, modules = build_initramfs(modules_dir, work)
        log("modules: " + " ".join(modules))
        disks = disks_for(kernel)
        for serial, kind, size in disks + [("usb", "fat32", 40)]:
            make_image(os.path.join(work, serial + ".img"), kind, size)
        stick = os.path.join(work, "usb.img")
        for name, data in (("autorun.inf", b"[autorun]\r\nopen=virus.exe\r\n"),
                           ("virus.exe", b"MZ" * 50), ("keep.txt", b"keep\n")):
            source = os.path.join(work, name)
            with open(source, "wb") as file:
                file.write(data)
            mtools("mcopy", stick, source, "::/" + name)
            os.unlink(source)
        out, console, qemu_output = boot(kernel, vmlinuz, initramfs, work, disks, build_dir)
    except Skip as reason:
        log(f"SKIP: {reason}")
        return SKIP
    text = read_text(console)
    status = read_text(os.path.join(out, "status")).strip()
    results = read_text(os.path.join(out, "results"))
    if not status:
        log(text[-4000:])
        log(qemu_output[-2000:])
        if "sg-init: running" in text:
            log("FAIL: the guest's script did not finish")
            return 1
        log("SKIP: the guest did not run its script (no boot)")
        return SKIP
    log(results.rstrip())
    checks = Checks()
    check_outside(kernel, work, checks)
    failed = [line for line in results.splitlines() if line.startswith(("FAIL", "XPASS"))]
    if status != "0" or failed or checks.failures or not results:
        log(text[-6000:])
        for failure in checks.failures:
            log(f"FAIL (read back from outside) {failure}")
        log(f"guest script status {status}; {time.monotonic() - started:.1f} s")
        return 1
    log(f"all cases passed on {kernel} in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
