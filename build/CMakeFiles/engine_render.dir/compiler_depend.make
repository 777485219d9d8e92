# Empty compiler generated dependencies file for engine_render.
# This may be replaced when dependencies are built.
