# Makes the page and the ES module from the module emcc built (MODULE), the script interface
# (API), and the page's HTML, CSS and script (PAGE, STYLE, SCRIPT): HTML_OUT holds everything,
# so that it opens from disk with nothing else to fetch.
cmake_policy(VERSION 3.20)
file(READ ${MODULE} module)
file(READ ${API} api)
file(READ ${PAGE} page)
file(READ ${STYLE} style)
file(READ ${SCRIPT} script)
set(interface "${module}\n${api}")
file(WRITE ${MJS_OUT} "${interface}")
string(FIND "${interface}${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "the script holds </script, which would end it inside the page")
endif()
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@SCRIPT@" "${interface}\n${script}" page "${page}")
file(WRITE ${HTML_OUT} "${page}")
