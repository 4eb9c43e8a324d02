#pragma once

#include "PlotPicture.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// A picture that could not be written; the message is for the user and names the reason.
class TPictureError : public std::runtime_error {
public:
    explicit TPictureError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};

enum class TPictureFormat { Png, Svg };

// The format a file name asks for by its suffix (".png" or ".svg", in any case); none otherwise.
std::optional<TPictureFormat> PictureFormatOf(const QString &fileName);

// The message for a name whose suffix is neither.
QString UnknownPictureFormatMessage(const QString &fileName);

// The name suggested for the picture of a file set: the first file's name with ".png" for its
// suffix, in that file's folder; "polarplot.png" in `folder` when the set is empty.
QString SuggestedPictureName(const QString &firstFile, const QString &folder);

// Throws TPictureError unless `fileName` names a regular file, a link to one, or nothing yet:
// saving replaces the file, and a device, a FIFO, a socket or a folder at its place must never be
// replaced by a picture. A link to a regular file is followed, so the file it names is updated
// and the link stays.
void CheckPictureTarget(const QString &fileName);
// Throws TPictureError when `fileName` is one of `inputs` (by name, through a link, or as another
// hard link of it): the picture would destroy a file it is drawn from.
void CheckNotAnInput(const QString &fileName, const QStringList &inputs);

// Writes the picture to `fileName` in the format of its suffix, through a QSaveFile, so a failed
// write leaves any earlier file of that name whole. PNG is `image` as it is; SVG is drawn from
// the scene with vector operations. Throws TPictureError with the system's reason, for a target
// that CheckPictureTarget refuses, and with SvgNotAvailableMessage, before anything is written,
// where SVG is not available. A file-size limit fails the save as a full disk does.
void SavePicture(const QString &fileName, const QImage &image, const TPlotScene &scene);
void SavePng(const QString &fileName, const QImage &image);
// The same for a picture not needed afterwards: its memory is reused while it is encoded.
void SavePng(const QString &fileName, QImage &&image);
void SaveSvg(const QString &fileName, const TPlotScene &scene);

// Writes `bytes` as the whole of `fileName`, as the pictures are written (a PDF, say).
void WriteWholeFile(const QString &fileName, const QByteArray &bytes);

// The PNG file of `image`, exactly its pixels; empty if it cannot be encoded.
QByteArray EncodePng(const QImage &image);
QByteArray EncodePng(QImage &&image);

// Whether this build writes SVG: Qt Svg is not part of every Qt (SvgPicture_qtsvg.cpp,
// SvgPicture_none.cpp).
bool SvgAvailable();

// The SVG document of the picture. Throws TPictureError (SvgNotAvailableMessage) where SVG is not
// available.
QByteArray PictureSvg(const TPlotScene &scene);
// The SVG document of what `paint` draws on a `size` area, titled `title`; throws as PictureSvg.
QByteArray PaintedSvg(QSize size, const QString &title,
                      const std::function<void(QPainter &)> &paint);

inline constexpr char SvgNotAvailableMessage[] = "SVG is not available in this build";
