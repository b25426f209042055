// A small joke of the team's: the name of a random team member, for the nickname popup's
// suggestion, or in random mixed case with a fortune for the day written to the log.
#pragma once

#include <string>

namespace KIVO {

class qUENSeASTEReGGS {
 public:
  // A member of Enum::KIVO_TEAM_MEMBERS, each equally likely, by its member name. With ISnORMAL
  // the name has each letter's case flipped at random and is logged with a lucky or unlucky day.
  static std::string gETtEAMmEMBERSnAME(bool ISnORMAL);
};

}  // namespace KIVO
