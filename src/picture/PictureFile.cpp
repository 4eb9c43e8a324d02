/*
 * Saves the picture as PNG or SVG, chosen by the name's suffix, and writes other bytes through
 * WriteWholeFile. Every write goes through WriteWhole. WriteWhole first refuses a target that is
 * not a regular file. It then writes through an unbuffered QSaveFile and commits only after every
 * byte has been accepted. A failure throws TPictureError with a message for the user. PNG bytes
 * come from the palette encoder when it accepts the image, and from Qt's writer otherwise.
 */
#include "PictureFile.h"

#include "FileIdentity.h"
#include "FileSizeSignal.h"
#include "PngEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString SaveErrorMessage(const QString &fileName, const QString &reason) {
    return QStringLiteral("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// Writes `bytes` as the whole of `fileName`. A full disk may first take part of a write without an
// error, and QSaveFile would then commit a short file: every byte is written unbuffered and
// counted, so the next attempt reports the system's reason.
void WriteWhole(const QString &fileName, const QByteArray &bytes) {
    // Checked here, so WriteWholeFile refuses a folder or device as the picture saves do.
    CheckPictureTarget(fileName);
    IgnoreFileSizeSignal();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw TPictureError(SaveErrorMessage(fileName, file.errorString()));
    // A write may take fewer bytes than asked, so the loop resumes at the first unwritten byte. A
    // count of 0 or −1 stops it with the system's reason instead of looping.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = file.errorString();
            // Discards the temporary file, so no earlier file of that name is replaced.
            file.cancelWriting();
            throw TPictureError(SaveErrorMessage(fileName, reason));
        }
        written += count;
    }
    if (!file.commit())
        throw TPictureError(SaveErrorMessage(fileName, file.errorString()));
}

} // namespace

void CheckPictureTarget(const QString &fileName) {
    const QFileInfo target(fileName); // follows links
    if (target.exists() && !target.isFile())
        throw TPictureError(SaveErrorMessage(fileName, QStringLiteral("it is not a regular file")));
}

void CheckNotAnInput(const QString &fileName, const QStringList &inputs) {
    for (const QString &input : inputs) {
        // Empty entries are skipped.
        if (!input.isEmpty() && SameFile(fileName, input))
            throw TPictureError(
                SaveErrorMessage(fileName, QStringLiteral("it is one of the files drawn")));
    }
}

void WriteWholeFile(const QString &fileName, const QByteArray &bytes) {
    WriteWhole(fileName, bytes);
}

std::optional<TPictureFormat> PictureFormatOf(const QString &fileName) {
    // Only the last suffix counts, in any case: "plot.PNG" is PNG, "plot.png.svg" is SVG, and
    // "plot.jpg" gives none.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1StringView("png"))
        return TPictureFormat::Png;
    if (suffix == QLatin1StringView("svg"))
        return TPictureFormat::Svg;
    return std::nullopt;
}

QString UnknownPictureFormatMessage(const QString &fileName) {
    return QStringLiteral("Cannot save \"%1\": the name must end in .png or .svg")
        .arg(QDir::toNativeSeparators(fileName));
}

QString SuggestedPictureName(const QString &firstFile, const QString &folder) {
    if (firstFile.isEmpty())
        return QDir(folder).filePath(QStringLiteral("polarplot.png"));
    // A relative first file is taken in `folder`, and the suggestion goes to that file's own
    // folder. completeBaseName drops only the last suffix, so "site.north.csv" becomes
    // "site.north.png". ".csv" has an empty base and becomes "polarplot.png".
    const QFileInfo info(QDir(folder), firstFile);
    const QString base =
        info.completeBaseName().isEmpty() ? QStringLiteral("polarplot") : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".png"));
}

namespace {

QByteArray ToolkitPng(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Failure gives an empty array, which SavePng reports as an encoding error.
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

QByteArray EncodePng(const QImage &image) {
    // The copy shares the caller's pixels, so the palette encoder finds them not detached and
    // packs into its own buffer.
    return EncodePng(QImage(image));
}

QByteArray EncodePng(QImage &&image) {
    // The picture is drawn without antialiasing, so it has few colours: with their exact palette
    // the file is smaller and much quicker to encode. Anything else is written as it is.
    if (auto palette = EncodePalettePng(image))
        return *std::move(palette);
    return ToolkitPng(image);
}

void SavePng(const QString &fileName, const QImage &image) {
    SavePng(fileName, QImage(image));
}

void SavePng(const QString &fileName, QImage &&image) {
    const QByteArray bytes = EncodePng(std::move(image));
    if (bytes.isEmpty())
        throw TPictureError(
            SaveErrorMessage(fileName, QStringLiteral("the image could not be encoded")));
    WriteWhole(fileName, bytes);
}

void SaveSvg(const QString &fileName, const TPlotScene &scene) {
    WriteWhole(fileName, PictureSvg(scene));
}

void SavePicture(const QString &fileName, const QImage &image, const TPlotScene &scene) {
    // An unknown suffix is refused before anything is encoded or written.
    const auto format = PictureFormatOf(fileName);
    if (!format)
        throw TPictureError(UnknownPictureFormatMessage(fileName));
    if (*format == TPictureFormat::Svg)
        SaveSvg(fileName, scene);
    else
        SavePng(fileName, image);
}
