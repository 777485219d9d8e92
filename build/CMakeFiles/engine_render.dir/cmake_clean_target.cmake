file(REMOVE_RECURSE
  "libengine_render.a"
)
