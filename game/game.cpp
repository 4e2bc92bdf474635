// The game library's anchor; the game's areas live in the folders beside this file.
