#pragma once
// Writes a short 16-bit mono PCM WAV file (a quiet tone) for playback tests.
#include <QString>

namespace lvtest {
// Returns false when the file could not be written.
bool writeToneWav(const QString &path, int milliseconds, int sampleRate = 22050);
}
