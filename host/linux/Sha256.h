// SHA-256 through libcrypto, which uses the processor's SHA instructions
// where it has them: a sweep hashes every file it keeps.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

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
    struct Free
    {
        void operator()(evp_md_ctx_st *context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};

} // namespace host::linuxfs
