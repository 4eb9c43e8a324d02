#pragma once

#include <QByteArray>
#include <QString>

// The toolkit keeps file names as text, decoded from the system's bytes in its encoding (UTF-8).
// A name whose bytes are not valid there (say "bad\xffname.bin", made under another encoding)
// would come back as another name: a file that exists would seem missing, and a picture would be
// written under a name nobody gave.

// Whether the name given as `bytes` comes back as the same bytes.
bool NameSurvivesDecoding(const QByteArray &bytes);

// The message for a name that does not: the name with each byte beyond ASCII as \xHH.
QString UndecodableNameMessage(const QByteArray &bytes);
