#pragma once

#include "core/net/RJBaseHttpRequestHelper.h"

#include <QPointer>

// The request helper of a screen, cell or form, made on first use as its owner's child, so
// that pending requests die with the owner. The owner derives from it publicly, naming itself:
//   class loginViewController : public Screen, public RequestHelperOwner<loginViewController>
template <class Owner>
class RequestHelperOwner
{
public:
    RJBaseHttpRequestHelper *helper()
    {
        if (!m_helper)
            m_helper = new RJBaseHttpRequestHelper(static_cast<Owner *>(this));
        return m_helper;
    }

protected:
    RequestHelperOwner() = default;
    ~RequestHelperOwner() = default;

private:
    QPointer<RJBaseHttpRequestHelper> m_helper;
};
