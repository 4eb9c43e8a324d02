#pragma once

class TBenchFiles;

// The shared picture of the eight one-record files at 800 × 800: composing it and putting it on
// the clipboard, saving it as PNG and as SVG; and vireon-render from process start to the written
// PNG of the bundled samples.
void MeasurePicture(const TBenchFiles &files);
