# Empty custom commands generated dependencies file for tapbrawl_assets.
# This may be replaced when dependencies are built.
