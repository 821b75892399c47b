/*
 * Gives each request a new UUID string as its ID and notes the observer's address while it can
 * still be locked; an observer that has already expired gives a null identity.
 */
#include "app/DataProvider/ZTRequestInfo.h"

#include "platform/foundation/Uuid.h"

ZTRequestInfo::ZTRequestInfo(std::weak_ptr<void> observer, Callback callback,
                             std::shared_ptr<net::HttpRequest> request)
    : requestID_(foundation::newUuidString()),
      request_(std::move(request)),
      observer_(observer),
      observerIdentity_(observer.lock().get()),
      callback_(std::move(callback)) {}
