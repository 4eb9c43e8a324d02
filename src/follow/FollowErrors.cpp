#include "FollowErrors.h"

// A message is news when the file has none recorded or a different one.
bool TFollowErrors::Failed(const QString &file, const QString &message) {
    const auto shown = FShown.constFind(file);
    if (shown != FShown.cend() && *shown == message)
        return false;
    FShown.insert(file, message);
    return true;
}
