// Looking a name up without regard to case in a large folder (its exact name
// is missing: "SETUP.EXE" for setup.exe), as the host did before the folder
// index (a look at the exact name, then a search through the whole listing)
// and as it does now (one statx of the folder, then the kept index); and the
// first lookup, which reads the listing into the index.
#include "host/linux/FolderIndex.h"
#include "host/linux/RootedDir.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using host::linuxfs::FolderIndexCache;

// A folder of `entries` files (fileNNNNNN.txt, with setup.exe among them),
// made once per size and left until its last change lies in the past far
// enough for its index to be kept.
class Folder
{
public:
    explicit Folder(int entries)
    {
        const QByteArray path = QFile::encodeName(m_dir.path());
        for (int i = 0; i < entries - 1; ++i) {
            const QByteArray name =
                path + "/file" + QByteArray::number(i).rightJustified(6, '0') + ".txt";
            ::close(::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
        ::close(::open(QByteArray(path + "/setup.exe").constData(), O_CREAT | O_WRONLY | O_CLOEXEC,
                       0644));
        m_fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // Settled: its last change is more than the settling time ago.
        std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    }
    ~Folder() { ::close(m_fd); }
    int fd() const { return m_fd; }

    static Folder &OfSize(int entries)
    {
        static std::map<int, std::unique_ptr<Folder>> folders;
        auto &folder = folders[entries];
        if (!folder)
            folder = std::make_unique<Folder>(entries);
        return *folder;
    }

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
};

// A folder of `entries` names chosen as an attacker would against an
// unseeded hash: each falls, by std::hash as the standard library computes
// it, into the first 256 slots of the table an index of that many names
// would have. Beside it, a folder of as many ordinary names.
class CraftedFolder
{
public:
    CraftedFolder(int entries, bool crafted)
    {
        std::size_t table = 16;
        while (table < 2 * static_cast<std::size_t>(entries))
            table *= 2;
        const QByteArray path = QFile::encodeName(m_dir.path());
        int made = 0;
        for (std::uint64_t n = 0; made < entries; ++n) {
            const QByteArray name = "x" + QByteArray::number(n, 36) + ".dat";
            const std::string_view view(name.constData(), static_cast<std::size_t>(name.size()));
            if (crafted && (std::hash<std::string_view>()(view) & (table - 1)) >= 256)
                continue;
            ::close(::open(QByteArray(path + '/' + name).constData(),
                           O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            ++made;
        }
        m_fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~CraftedFolder() { ::close(m_fd); }
    int fd() const { return m_fd; }

    static CraftedFolder &Of(int entries, bool crafted)
    {
        static std::map<std::pair<int, bool>, std::unique_ptr<CraftedFolder>> folders;
        auto &folder = folders[{entries, crafted}];
        if (!folder)
            folder = std::make_unique<CraftedFolder>(entries, crafted);
        return *folder;
    }

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
};

// Reading a listing into an index, ordinary names (range 1 = 0) or crafted
// ones (1): the crafted cost stays within a small multiple of the ordinary.
void BM_IndexReadOfNames(benchmark::State &state)
{
    const int dir = CraftedFolder::Of(static_cast<int>(state.range(0)), state.range(1) != 0).fd();
    for (auto _ : state) {
        const auto index = host::linuxfs::FolderIndex::Read(dir);
        if (!index || index->Size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(index->Contains("x0.dat"));
    }
}

BENCHMARK(BM_IndexReadOfNames)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->ArgNames({"names", "crafted"})
    ->Unit(benchmark::kMillisecond);

const QByteArray Wanted = "SETUP.EXE";

// Before: the exact name, then the listing searched through.
void BM_LookupBefore(benchmark::State &state)
{
    const int dir = Folder::OfSize(static_cast<int>(state.range(0))).fd();
    FolderIndexCache scanner;
    for (auto _ : state) {
        struct stat st
        {
        };
        benchmark::DoNotOptimize(::fstatat(dir, Wanted.constData(), &st, AT_SYMLINK_NOFOLLOW));
        const auto found = scanner.FindMatching(dir, Wanted);
        if (!found || *found != "setup.exe")
            state.SkipWithError("not found");
    }
}

// Now: the host's lookup with the folder's index kept.
void BM_LookupWithIndex(benchmark::State &state)
{
    const int dir = Folder::OfSize(static_cast<int>(state.range(0))).fd();
    FolderIndexCache cache;
    host::linuxfs::LookupName(cache, dir, Wanted); // reads the index
    const std::uint64_t reads = cache.Reads();
    for (auto _ : state) {
        const auto found = host::linuxfs::LookupName(cache, dir, Wanted);
        if (found.name != "setup.exe")
            state.SkipWithError("not found");
    }
    state.counters["listings"] = static_cast<double>(cache.Reads() - reads);
}

// The first lookup in a folder: its listing read into an index.
void BM_IndexRead(benchmark::State &state)
{
    const int dir = Folder::OfSize(static_cast<int>(state.range(0))).fd();
    FolderIndexCache cache;
    for (auto _ : state) {
        const FolderIndexCache::Look look = cache.Kept(dir);
        benchmark::DoNotOptimize(cache.Read(dir, look));
    }
}

// The baseline: one fstat of the folder.
void BM_FstatOfFolder(benchmark::State &state)
{
    const int dir = Folder::OfSize(static_cast<int>(state.range(0))).fd();
    for (auto _ : state) {
        struct stat st
        {
        };
        benchmark::DoNotOptimize(::fstat(dir, &st));
    }
}

BENCHMARK(BM_FstatOfFolder)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LookupBefore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupWithIndex)->Arg(10000)->Arg(100000);
BENCHMARK(BM_IndexRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
