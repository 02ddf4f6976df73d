/*
 * Looks up a background choice's title in the BackgroundSoundNames list.
 */
#include "audio/BackgroundSounds.h"

#include "programs/EffectKinds.h"

namespace sonavis {

const char* BackSoundTitle(int backSound) {
    return KindTitle(BackgroundSoundNames(), backSound);
}

} // namespace sonavis
