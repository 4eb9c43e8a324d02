/*
 * Tests whether a byte name survives the toolkit's decode and encode round trip, and builds a
 * message that shows the bytes of one that does not.
 */
#include "FileNameEncoding.h"

#include <QFile>

bool NameSurvivesDecoding(const QByteArray &bytes) {
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString UndecodableNameMessage(const QByteArray &bytes) {
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII is shown as is; any other byte becomes two hex digits, so a tab becomes
        // \x09.
        if (byte >= 0x20 && byte < 0x7f)
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x%1").arg(uint(byte), 2, 16, QLatin1Char('0'));
    }
    return QStringLiteral("\"%1\": the name is not valid in the system's encoding (UTF-8), so it "
                          "cannot be used as given; rename the file")
        .arg(shown);
}
