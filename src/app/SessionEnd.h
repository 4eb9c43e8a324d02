#pragma once

#include <functional>

class QObject;

// Runs `keep` when the desktop session ends or saves its state, for as long as `context` lives.
void KeepOnSessionEnd(QObject *context, const std::function<void()> &keep);
