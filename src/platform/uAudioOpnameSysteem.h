#pragma once
// The system's default audio input through QAudioSource. Its own library,
// so that only the program loads the audio stack.

#include "uAudioOpname.h"

std::unique_ptr<IAudioOpname> MaakSysteemAudioOpname();
// Makes the recorder use the system's input.
void RegistreerSysteemAudio();
