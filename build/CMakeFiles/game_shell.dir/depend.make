# Empty dependencies file for game_shell.
# This may be replaced when dependencies are built.
