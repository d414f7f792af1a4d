// COMMANDS: the four-line command list of "?" in the message area.
#include "game/print.h"
#include "game/procedures.h"
#include "game/state.h"

namespace {

// The letters to type in RED, the rest of each word in BLUE.
void Red(std::initializer_list<Text> items) {
  UseColor(G.RED);
  for (const Text& item : items) PrintItem(item);
}

void Blue(const Text& item) {
  UseColor(G.BLUE);
  PrintItem(item);
}

}  // namespace

void COMMANDS() {
  const float blue = G.BLUE;
  // In monochrome RED and BLUE are both bright white; plain white sets the
  // letters to type apart.
  if (G.BACKGROUND == 0) G.BLUE = 7;

  Red({"Commands: RED "});
  Blue("letters ONLY. F1 <ENTER> FOR DETAILED HELP.");
  EndLine();

  Red({"ABANDON       ", "CL"});
  Blue("oak  ");
  Red({"D"});
  Blue("ock  ");
  Red({"L"});
  Blue("ong Range Scan      ");
  Red({"M"});
  Blue("ove    ");
  Red({"P"});
  Blue("hasors         ");
  EndLine();

  Red({"QUIT ", " RS"});
  Blue(" Repair Status  ");
  Red({"S"});
  Blue("hort Range Scan   ");
  Red({"SE"});
  Blue(" Shield Energy     ");
  Red({"SH"});
  Blue("ields");
  EndLine();

  Red({"T"});
  Blue("orpedoes    ");
  Red({"TR"});
  Blue("ransporter ");
  Red({"W"});
  Blue("arp  ");
  Red({"WA"});
  Blue("it  ");
  Red({"F"});
  Blue("lips to fake work sheet");
  EndLine();

  G.BLUE = blue;
}
