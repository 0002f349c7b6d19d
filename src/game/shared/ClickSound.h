#pragma once
// The button click: the music holder's btnSound, only while "Sound" reads 0 (sound on).

namespace th {

void PlayClickSound();

} // namespace th
