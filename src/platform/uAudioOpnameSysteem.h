#pragma once
// The system's default audio input through QAudioSource. Its own library,
// so that only the program's audio module loads the audio stack.

#include "uAudioOpname.h"

std::unique_ptr<IAudioOpname> MaakSysteemAudioOpname();
