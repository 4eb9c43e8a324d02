#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// A PNG of an opaque image with at most 256 colours, written with its exact palette at the
// smallest bit depth that holds it (1, 2, 4 or 8 bits a pixel). nullopt when the image is not of
// that kind (more colours, an alpha channel, a colour space or text to keep): such an image is
// for the toolkit's own writer.
//
// The packed pixels are written into `image`'s own memory when nothing else shares it, so a
// picture that is not needed afterwards costs no second copy: on success `image` is then left
// null. On nullopt it is untouched. Throws std::bad_alloc when memory runs out.
std::optional<QByteArray> EncodePalettePng(QImage &image);
