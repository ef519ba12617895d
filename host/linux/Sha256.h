// SHA-256 through libcrypto, which uses the processor's SHA instructions
// where it has them: a sweep hashes every file it keeps. libcrypto is loaded
// when the first hash is made, so a run that keeps nothing never maps it;
// where it cannot be loaded, Qt's own code hashes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <optional>

struct evp_md_ctx_st;

namespace host::linuxfs {

class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void AddData(QByteArrayView bytes);
    // The 32 bytes of the hash of everything added.
    QByteArray Result();

private:
    evp_md_ctx_st *m_context = nullptr;
    std::optional<QCryptographicHash> m_fallback;
};

} // namespace host::linuxfs
