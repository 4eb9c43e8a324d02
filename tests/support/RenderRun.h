#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a run of vireon-render gave: its exit status (-1 if it crashed) and what it printed.
struct TRenderRun {
    int Status = -1;
    QString Out;
    QString Err;
};

// The test's environment, with a runtime folder of its own so that Qt has nothing to say.
QProcessEnvironment RenderEnvironment();

// Runs the renderer `program` in `folder` with `arguments`; a run of over a minute fails the test
// program.
TRenderRun RunRenderer(const QString &program, const QStringList &arguments, const QString &folder,
                       const QProcessEnvironment &environment = RenderEnvironment());

// The whole of `fileName`, empty when it cannot be read.
QByteArray FileContents(const QString &fileName);
