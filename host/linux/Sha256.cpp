/*
 * Computes SHA-256 with the EVP calls of libcrypto, found at run time through dlopen and dlsym, or
 * with QCryptographicHash when any of those calls is missing or a context fails to start.
 * LoadedCrypto resolves the six entry points once, on first use, and every Sha256 shares that
 * table. Each object chooses its path in the constructor and keeps it, so AddData and Result
 * always follow the same path.
 */
#include "Sha256.h"

#include <dlfcn.h>
#include <openssl/evp.h>

namespace host::linuxfs {

namespace {

// The few calls of libcrypto a hash needs, found when it is first loaded.
struct Crypto
{
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) final = nullptr;

    bool Loaded() const { return newContext && freeContext && sha256 && init && update && final; }
};

// A symbol dlsym cannot find leaves its pointer null, which makes Loaded false.
template <typename Function> void Find(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

const Crypto &LoadedCrypto()
{
    static const Crypto crypto = [] {
        Crypto found;
        // Never unloaded: it serves every hash of the run.
        void *library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        // Without the library every pointer stays null, so each Sha256 falls back to Qt.
        if (!library)
            return found;
        Find(library, "EVP_MD_CTX_new", found.newContext);
        Find(library, "EVP_MD_CTX_free", found.freeContext);
        Find(library, "EVP_sha256", found.sha256);
        Find(library, "EVP_DigestInit_ex", found.init);
        Find(library, "EVP_DigestUpdate", found.update);
        Find(library, "EVP_DigestFinal_ex", found.final);
        return found;
    }();
    return crypto;
}

} // namespace

Sha256::Sha256()
{
    const Crypto &crypto = LoadedCrypto();
    if (crypto.Loaded()) {
        m_context = crypto.newContext();
        // The digest is set up here; if it does not start, the context is freed and Qt's hash is
        // used instead.
        if (m_context && crypto.init(m_context, crypto.sha256(), nullptr) == 1)
            return;
        crypto.freeContext(m_context);
        m_context = nullptr;
    }
    m_fallback.emplace(QCryptographicHash::Sha256);
}

Sha256::~Sha256()
{
    if (m_context)
        LoadedCrypto().freeContext(m_context);
}

void Sha256::AddData(QByteArrayView bytes)
{
    if (m_fallback)
        m_fallback->addData(bytes);
    else
        LoadedCrypto().update(m_context, bytes.data(), static_cast<std::size_t>(bytes.size()));
}

QByteArray Sha256::Result()
{
    if (m_fallback)
        return m_fallback->result();
    // The buffer is sized for any EVP digest and then cut to the size the final call reports,
    // which is 32 for SHA-256.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    LoadedCrypto().final(m_context, reinterpret_cast<unsigned char *>(digest.data()), &size);
    digest.truncate(static_cast<qsizetype>(size));
    return digest;
}

} // namespace host::linuxfs
