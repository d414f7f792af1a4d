// The game's procedures. None takes arguments but the timed pause; each acts
// on the shared game state G.
#pragma once

// Subsystem 1: game state and flow.
void PLAYGAME();      // the restart point and the command loop, game after game
void RESTARTPOINT();  // start-up and galaxy creation
void COMMANDLOOP();   // returns when another game was asked for
void HELPKEYHANDLER();
void TICKHANDLER();
void INITSECT();
void PROLOG();
void ENDGAME();
void DELAY(float seconds);

// Subsystem 2: screen displays.
void MAKEDISPLAY();
void SECDRAW();
void GALDRAW();
void SSCAN();
void LRSCAN();
void COMMANDS();
void COMSCREEN();
void REPAIRSTATUS();
void WORKSHEET();

// Subsystem 3: navigation and ship systems.
void MOVE();
void TIMEWARP();
void SETWARP();
void SWAIT();
void DOCK();
void SHIELD();
void SENERGY();
void CHNGCLOAK();
void REPAIRS();
void TRANSPORT();
void HELP();
void ABANDON();

// Subsystem 4: combat.
void KATTACKS();
void PHASOR();
void PTORPEDOES();
