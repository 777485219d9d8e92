file(REMOVE_RECURSE
  "libengine_ui.a"
)
