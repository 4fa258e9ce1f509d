// The audio module: the system's audio input with the audio stack it needs,
// loaded by the program when the first recording starts.

#include "uAudioOpnameSysteem.h"

extern "C" Q_DECL_EXPORT IAudioOpname* KvlMaakSysteemAudioOpname()
{
    return MaakSysteemAudioOpname().release();
}
