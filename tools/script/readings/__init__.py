"""The readings the scripts give: the choices and policies made over the sources.
"""

from __future__ import annotations




