// The page's window shapes in chromium (see shapes.mjs).
import { shapeTests } from './shapes.mjs';

shapeTests('chromium');
