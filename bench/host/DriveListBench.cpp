// One refresh of the drive list with the type of every drive, as the presence
// watch does each second, on a desktop's mount table of 40 mounts. A fixture
// table is a plain file, so each refresh reads and classifies it in full (the
// kernel's table is read again only after a change: see the last benchmark).
#include "tests/host/linux/SysfsFixture.h"

#include "host/linux/LinuxHost.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::SysfsFixture;

// Desktop extras (40 mounts in all): snaps, the usual pseudo filesystems and
// two bind mounts.
const char *const MoreMounts =
    "50 22 7:1 / /snap/firefox/3600 ro,nodev,relatime shared:31 - squashfs /dev/loop1 ro\n"
    "51 22 7:2 / /snap/gnome-42/120 ro,nodev,relatime shared:32 - squashfs /dev/loop2 ro\n"
    "52 22 7:3 / /snap/gtk-common/1535 ro,nodev,relatime shared:33 - squashfs /dev/loop3 ro\n"
    "53 22 7:4 / /snap/snapd/20671 ro,nodev,relatime shared:34 - squashfs /dev/loop4 ro\n"
    "54 24 0:23 / /sys/kernel/security rw,nosuid,nodev,noexec shared:8 - securityfs securityfs rw\n"
    "55 24 0:27 / /sys/fs/cgroup rw,nosuid,nodev,noexec shared:9 - cgroup2 cgroup2 rw\n"
    "56 24 0:28 / /sys/fs/pstore rw,nosuid,nodev,noexec shared:10 - pstore pstore rw\n"
    "57 25 0:29 / /dev/pts rw,nosuid,noexec,relatime shared:3 - devpts devpts rw,mode=620\n"
    "58 25 0:30 / /dev/shm rw,nosuid,nodev shared:4 - tmpfs tmpfs rw\n"
    "59 25 0:31 / /dev/mqueue rw,nosuid,nodev,noexec shared:14 - mqueue mqueue rw\n"
    "60 25 0:32 / /dev/hugepages rw,relatime shared:15 - hugetlbfs hugetlbfs rw,pagesize=2M\n"
    "61 24 0:7 / /sys/kernel/debug rw,nosuid,nodev,noexec shared:16 - debugfs debugfs rw\n"
    "62 22 8:2 /alice/Music /srv/music rw,relatime shared:41 - ext4 /dev/sda2 rw\n"
    "63 22 8:17 /DCIM /mnt/camera rw,nosuid,nodev shared:400 - vfat /dev/sdb1 rw\n";

struct Desktop
{
    Desktop()
    {
        fixture.BuildDesktop();
        fixture.SetMountInfo(SysfsFixture::DesktopMountInfo() + MoreMounts);
    }
    SysfsFixture fixture;
};

int refresh(host::Host &host)
{
    int types = 0;
    for (const QString &root : host.GetLogicalDriveStringsA())
        types += host.GetDriveTypeA(root);
    return types;
}

void BM_DriveListRefresh(benchmark::State &state)
{
    Desktop desktop;
    host::linuxfs::LinuxHostOptions options;
    options.mountTable = desktop.fixture.Paths();
    host::linuxfs::LinuxHost host(options);
    for (auto _ : state)
        benchmark::DoNotOptimize(refresh(host));
    state.counters["drives"] = static_cast<double>(host.GetLogicalDriveStringsA().size());
}
BENCHMARK(BM_DriveListRefresh);

// The first refresh of a new host: every block device classified through sysfs.
void BM_DriveListFirstRefresh(benchmark::State &state)
{
    Desktop desktop;
    host::linuxfs::LinuxHostOptions options;
    options.mountTable = desktop.fixture.Paths();
    for (auto _ : state) {
        host::linuxfs::LinuxHost host(options);
        benchmark::DoNotOptimize(refresh(host));
    }
}
BENCHMARK(BM_DriveListFirstRefresh);

// The same refresh on this machine's own mount table, unchanged since the last.
void BM_DriveListRefreshThisMachine(benchmark::State &state)
{
    host::linuxfs::LinuxHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(refresh(host));
    state.counters["drives"] = static_cast<double>(host.GetLogicalDriveStringsA().size());
}
BENCHMARK(BM_DriveListRefreshThisMachine);

} // namespace

BENCHMARK_MAIN();
