#pragma once

#include <array>

class QLabel;
class QWidget;
class TAnchorLayout;

// The legend's labels as designed, by legend slot (the left column top to bottom, then the right
// one): each with its caption for no file yet, in its file's colour, kept at the window's bottom
// left by `layout`.
std::array<QLabel *, 8> CreateLegendLabels(QWidget *window, TAnchorLayout *layout);
