# Empty dependencies file for engine_ui.
# This may be replaced when dependencies are built.
