// The sound sets of the four instruments of the instrument board.
#pragma once

namespace KIVO::BopliEnum {

enum class PIANO_TYPE { CLASSIC = 0, ELECTRIC = 1, XYLOPHONE = 2 };
enum class GUITAR_TYPE { ACOUSTIC = 0, ELECTRIC = 1, BASS = 2 };
enum class DRUM_TYPE { ACOUSTIC = 0, ELECTRIC = 1, ROCK = 2 };
enum class LAUNCHPAD_TYPE { VERSION_ONE = 0, VERSION_TWO = 1, VERSION_THREE = 2 };

}  // namespace KIVO::BopliEnum
