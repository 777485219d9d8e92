# Empty dependencies file for engine_io.
# This may be replaced when dependencies are built.
