# Empty dependencies file for tapbrawl.
# This may be replaced when dependencies are built.
