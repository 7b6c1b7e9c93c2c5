#pragma once

#include <QString>

#include <optional>

// Signs an Alipay order string; the algorithm name goes into `sign_type`.
class DataSigner
{
public:
    virtual ~DataSigner() = default;
    virtual QString algorithmName() const = 0;
    // The signature text, or nothing when signing failed.
    virtual std::optional<QString> signString(const QString &text) const = 0;
};
