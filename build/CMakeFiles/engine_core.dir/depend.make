# Empty dependencies file for engine_core.
# This may be replaced when dependencies are built.
